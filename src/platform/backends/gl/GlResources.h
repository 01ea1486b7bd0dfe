#pragma once
// GPU copies of meshes and textures, keyed by the data objects they mirror. A copy is uploaded
// again when its source's Revision changes and freed once its source is gone.

#include "platform/geometry/Mesh.h"
#include "platform/picture/Texture.h"

#include "platform/backends/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::gl {

struct GpuMesh {
    GLuint Vao = 0, VertexBuffer = 0, IndexBuffer = 0;
    GLsizei IndexCount = 0;
    GLsizei FirstIndex = 0;             // where its triangles start in the index buffer (a piece of a mesh)
    GLenum IndexType = GL_UNSIGNED_INT; // 16-bit indices where the vertices allow
    Vector3 BoundsCentre;               // local space
    float BoundsRadius = 0;
    std::uint64_t Upload = 0; // a number of its own for each upload of vertices, never reused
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
    // The same with the mesh's triangles in this order (its indices rearranged), so runs of them
    // can be drawn on their own. A mesh is asked for one way or the other, not both. A mesh set to
    // FreeAfterUpload has no vertices once this returns.
    const GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh, const std::vector<std::uint32_t>& indices);
    // Rewrites a mesh's triangles on the GPU in another order: as many indices as it has, of
    // the same vertices. Ignored when the count differs.
    static void Reorder(const GpuMesh& gpu, const std::vector<std::uint32_t>& indices);
    // An RGBA texture for this picture; 0 for an empty or damaged one. Mipmapped for surfaces
    // seen at a distance; without, for pictures drawn about their own size (the user interface),
    // whose mipmaps would only cost time (the software rasteriser draws each level). For a render
    // target, the storage a camera draws into (not mipmapped).
    // A picture marked UploadInSlices goes up a band of rows at a time within a budget of
    // SliceBytesPerFrame a frame (shared by all such pictures): 0 until its last band is up.
    GLuint TextureFor(const std::shared_ptr<Texture>& texture, bool mipmapped = true);
    static constexpr std::size_t SliceBytesPerFrame = 2 << 20;
    // Frees the copies whose data no longer exists and renews the slice budget; call once a frame.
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
        int RowsUp = 0; // rows of the current revision on the GPU; the height once it is whole
    };
    GLuint TargetFor(const std::shared_ptr<Texture>& texture);
    static void Upload(const Mesh& mesh, const std::vector<std::uint32_t>& indices, GpuMesh& gpu);
    // Into the texture bound now: RGBA, or the alpha alone for a white picture.
    static void UploadPixels(const Texture& texture);
    // Uploads the next rows of a sliced picture within the frame's budget; true once it is whole.
    bool UploadNextRows(const Texture& texture, TextureEntry& entry);
    // The storage of a sliced picture and of its own smaller sizes, in the texture bound now.
    static void AllocateLevels(const Texture& texture);
    // The picture's own smaller sizes as its mipmap levels, into the texture bound now.
    static void UploadSmallerLevels(const Texture& texture);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, MeshEntry> Meshes;
    std::unordered_map<const Texture*, TextureEntry> Textures;
    std::size_t SliceBudget = SliceBytesPerFrame;
};

} // namespace engine::gl
