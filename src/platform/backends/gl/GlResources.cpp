#include "platform/backends/gl/GlResources.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::gl {

GlResources::~GlResources() {
    for (auto& [key, entry] : Meshes)
        Free(entry.Gpu);
    for (auto& [key, entry] : Textures)
        glDeleteTextures(1, &entry.Id);
}

const GpuMesh& GlResources::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    return MeshFor(mesh, mesh->Indices);
}

const GpuMesh& GlResources::MeshFor(const std::shared_ptr<Mesh>& mesh,
                                    const std::vector<std::uint32_t>& indices) {
    auto [it, added] = Meshes.try_emplace(mesh.get());
    MeshEntry& entry = it->second;
    // The address may belong to a new mesh made after an old one died there.
    if (!added && (entry.Source.expired() || entry.Source.lock() != mesh)) {
        Free(entry.Gpu);
        entry = MeshEntry{};
        added = true;
    }
    if (added || entry.Revision != mesh->Revision) {
        entry.Source = mesh;
        entry.Revision = mesh->Revision;
        Upload(*mesh, indices, entry.Gpu);
    }
    return entry.Gpu;
}

void GlResources::Upload(const Mesh& mesh, const std::vector<std::uint32_t>& indices, GpuMesh& gpu) {
    if (!gpu.Vao) {
        glGenVertexArrays(1, &gpu.Vao);
        glGenBuffers(1, &gpu.VertexBuffer);
        glGenBuffers(1, &gpu.IndexBuffer);
    }
    glBindVertexArray(gpu.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.VertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices.size() * sizeof(Vertex)),
                 mesh.Vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, Position));
    attribute(1, 3, offsetof(Vertex, Normal));
    attribute(2, 2, offsetof(Vertex, Uv));
    attribute(3, 4, offsetof(Vertex, Tint));
    glBindVertexArray(0);
    gpu.IndexCount = static_cast<GLsizei>(indices.size());

    MeshBounds bounds = mesh.Bounds();
    gpu.BoundsCentre = bounds.Centre;
    gpu.BoundsRadius = bounds.Radius;
}

void GlResources::Free(GpuMesh& gpu) {
    if (!gpu.Vao) return;
    glDeleteVertexArrays(1, &gpu.Vao);
    glDeleteBuffers(1, &gpu.VertexBuffer);
    glDeleteBuffers(1, &gpu.IndexBuffer);
    gpu = GpuMesh{};
}

GLuint GlResources::TextureFor(const std::shared_ptr<Texture>& texture, bool mipmapped) {
    if (!texture || texture->Width <= 0 || texture->Height <= 0) return 0;
    if (texture->RenderTarget) return TargetFor(texture);
    if (texture->Pixels.size() <
        static_cast<size_t>(texture->Width) * static_cast<size_t>(texture->Height) * 4)
        return 0;
    auto [it, added] = Textures.try_emplace(texture.get());
    TextureEntry& entry = it->second;
    if (!added && (entry.Source.expired() || entry.Source.lock() != texture)) {
        entry.Revision = 0;
        added = true;
    }
    bool current = !added && entry.Revision == texture->Revision;
    if (current && (entry.Mipmapped || !mipmapped)) return entry.Id;
    if (!entry.Id) glGenTextures(1, &entry.Id);
    glBindTexture(GL_TEXTURE_2D, entry.Id);
    if (!current) {
        entry.Source = texture;
        entry.Revision = texture->Revision;
        entry.Mipmapped = false;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width, texture->Height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->Pixels.data());
    }
    // Once mipmapped, a texture stays so for every user: they differ only in distance.
    entry.Mipmapped = entry.Mipmapped || mipmapped;
    if (entry.Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    entry.Mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return entry.Id;
}

// Storage for a camera to draw into; allocated again when the target's size (its Revision) changes.
GLuint GlResources::TargetFor(const std::shared_ptr<Texture>& texture) {
    auto [it, added] = Textures.try_emplace(texture.get());
    TextureEntry& entry = it->second;
    if (!added && !entry.Source.expired() && entry.Source.lock() == texture &&
        entry.Revision == texture->Revision)
        return entry.Id;
    if (!entry.Id) glGenTextures(1, &entry.Id);
    entry.Source = texture;
    entry.Revision = texture->Revision;
    glBindTexture(GL_TEXTURE_2D, entry.Id);
    // Clear (transparent) until its camera first draws: shown before that, it shows nothing.
    std::vector<std::uint8_t> clear(static_cast<size_t>(texture->Width) *
                                    static_cast<size_t>(texture->Height) * 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width, texture->Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One level only: complete under any sampler's filter, mipmapped or not.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return entry.Id;
}

void GlResources::Collect() {
    for (auto it = Meshes.begin(); it != Meshes.end();) {
        if (it->second.Source.expired()) {
            Free(it->second.Gpu);
            it = Meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = Textures.begin(); it != Textures.end();) {
        if (it->second.Source.expired()) {
            glDeleteTextures(1, &it->second.Id);
            it = Textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::gl
