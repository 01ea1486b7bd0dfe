#pragma once
// GPU copies of meshes and textures, keyed by the data objects they mirror. A copy is uploaded
// again when its source's Revision changes and freed once its source is gone.

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine::gl {

struct GpuMesh {
    GLuint Vao = 0, VertexBuffer = 0, IndexBuffer = 0;
    GLsizei IndexCount = 0;
    GLenum IndexType = GL_UNSIGNED_INT; // 16-bit indices where the vertices allow
    Vector3 BoundsCentre;               // local space
    float BoundsRadius = 0;
};

class GlResources {
public:
    GlResources() = default;
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // The GPU mesh for this data, uploaded on first use or after a change. Vertex attributes
    // 0..3 are position, normal, uv and tint; the renderer adds its instance attributes. The GPU
    // copy is packed (normals in 10 bits a component, tints in 8) to about half the size.
    const GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
    // An RGBA texture for this picture; 0 for an empty or damaged one. Mipmapped for surfaces
    // seen at a distance; without, for pictures drawn about their own size (the user interface),
    // whose mipmaps would only cost time (the software rasteriser draws each level). For a render
    // target, the storage a camera draws into (not mipmapped).
    GLuint TextureFor(const std::shared_ptr<Texture>& texture, bool mipmapped = true);
    // Frees the copies whose data no longer exists; call once a frame.
    void Collect();

private:
    struct MeshEntry {
        std::weak_ptr<Mesh> Source;
        std::uint64_t Revision = 0;
        GpuMesh Gpu;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> Source;
        std::uint64_t Revision = 0;
        GLuint Id = 0;
        bool Mipmapped = false;
    };
    GLuint TargetFor(const std::shared_ptr<Texture>& texture);
    static void Upload(const Mesh& mesh, GpuMesh& gpu);
    // Into the texture bound now: RGBA, or the alpha alone for a white picture.
    static void UploadPixels(const Texture& texture);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, MeshEntry> Meshes;
    std::unordered_map<const Texture*, TextureEntry> Textures;
};

} // namespace engine::gl
