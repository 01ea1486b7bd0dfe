/*
 * Keeps a GPU copy of each mesh and texture it is asked for, in maps keyed by the source's
 * address, with a weak pointer and a revision to tell whether the copy still matches. A request
 * with a current copy returns at once; otherwise the data is packed or sliced, sent to the driver
 * and, if the source allows it, dropped from main memory. Sliced textures share one byte budget,
 * which Collect renews while freeing the copies whose source has died. Collect therefore belongs
 * once a frame, after the draws that use the returned meshes. Every call, the destructor included,
 * needs the GL context current.
 */
#include "platform/backends/gl/GlResources.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine::gl {

GlResources::~GlResources() {
    for (auto& [key, entry] : Meshes)
        Free(entry.Gpu);
    // An entry can hold the name 0 if its pixels were freed before it was uploaded; GL ignores 0
    // here.
    for (auto& [key, entry] : Textures)
        glDeleteTextures(1, &entry.Id);
}

const GpuMesh& GlResources::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    return MeshFor(mesh, mesh->Indices);
}

// The order in indices counts only when an upload happens: a current copy is returned as it is,
// whatever order is passed. The map does not move its elements as it grows, so the returned
// reference lasts until Collect erases the entry.
const GpuMesh& GlResources::MeshFor(const std::shared_ptr<Mesh>& mesh,
                                    const std::vector<std::uint32_t>& indices) {
    auto [it, added] = Meshes.try_emplace(mesh.get());
    MeshEntry& entry = it->second;
    // The address may belong to a new mesh made after an old one died there.
    if (!added && (entry.Source.expired() || entry.Source.lock() != mesh)) {
        // Freeing also resets the names to 0, so the upload below makes new buffers for the new
        // mesh.
        Free(entry.Gpu);
        entry = MeshEntry{};
        added = true;
    }
    if (added || entry.Revision != mesh->Revision) {
        entry.Source = mesh;
        entry.Revision = mesh->Revision;
        if (mesh->IsFreed())
            Log::Warning("a mesh whose vertices were freed for another renderer's copy is drawn empty");
        // Must come before FreeCpuCopy: it reads the vertices, the indices (which may be the
        // mesh's own) and the bounds.
        Upload(*mesh, indices, entry.Gpu);
        // The driver holds its own copy now: scenery that nothing else reads needs no second one.
        if (mesh->FreeAfterUpload) mesh->FreeCpuCopy();
    }
    return entry.Gpu;
}

namespace {

// A vertex as the GPU holds it: 28 bytes against the 48 of one being built.
struct PackedVertex {
    float Position[3];
    std::uint32_t Normal; // x, y, z signed, 10 bits each
    float Uv[2];
    std::uint8_t Tint[4];
};
// The size is also the stride of the vertex attributes, so padding or a new field has to be a
// deliberate change.
static_assert(sizeof(PackedVertex) == 28);

// Scales each component to -511..511 and keeps its low 10 bits in two's complement: 1 becomes 511,
// -1 becomes -511, stored as 513. Without the mask the sign bits of a negative x would overwrite y
// and z. x sits in the lowest bits, as GL_INT_2_10_10_10_REV expects; the top two bits stay 0.
std::uint32_t PackNormal(Vector3 n) {
    auto bits = [](float v) {
        auto q = static_cast<std::int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
        return static_cast<std::uint32_t>(q) & 0x3FFu;
    };
    return bits(n.x) | bits(n.y) << 10 | bits(n.z) << 20;
}

// Rounds to the nearest step after clamping, so 0.5 gives 128 and a tint above 1 gives 255 instead
// of wrapping round.
std::uint8_t PackUnit(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::vector<PackedVertex> Packed(const std::vector<Vertex>& vertices) {
    std::vector<PackedVertex> packed(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        packed[i] = {{v.Position.x, v.Position.y, v.Position.z},
                     PackNormal(v.Normal),
                     {v.Uv.x, v.Uv.y},
                     {PackUnit(v.Tint.r), PackUnit(v.Tint.g), PackUnit(v.Tint.b), PackUnit(v.Tint.a)}};
    }
    return packed;
}

// The indices into the element buffer bound now, 16 bits each where the vertices allow.
GLenum UploadIndices(const Mesh& mesh, const std::vector<std::uint32_t>& indices) {
    // With 65535 vertices the highest index is 65534, which still fits 16 bits; from 65536
    // vertices on, all indices take 32.
    if (mesh.Vertices.size() > 0xFFFF) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        return GL_UNSIGNED_INT;
    }
    std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(std::uint16_t)),
                 narrow.data(), GL_STATIC_DRAW);
    return GL_UNSIGNED_SHORT;
}

} // namespace

void GlResources::Reorder(const GpuMesh& gpu, const std::vector<std::uint32_t>& indices) {
    // The count must match exactly, because the write replaces the mesh's run in place and the
    // buffer is never resized. For a piece, FirstIndex moves the write to its own run.
    if (!gpu.IndexBuffer || indices.size() != static_cast<size_t>(gpu.IndexCount)) return;
    // The copy target leaves the element buffer of whatever vertex array is bound alone.
    glBindBuffer(GL_COPY_WRITE_BUFFER, gpu.IndexBuffer);
    if (gpu.IndexType == GL_UNSIGNED_SHORT) {
        std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
        glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(gpu.FirstIndex * sizeof(std::uint16_t)),
                        static_cast<GLsizeiptr>(narrow.size() * sizeof(std::uint16_t)), narrow.data());
    } else {
        glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(gpu.FirstIndex * sizeof(std::uint32_t)),
                        static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data());
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

// A second upload keeps the three GL names and replaces only their contents, so a vertex array
// already set up elsewhere stays usable.
void GlResources::Upload(const Mesh& mesh, const std::vector<std::uint32_t>& indices, GpuMesh& gpu) {
    if (!gpu.Vao) {
        glGenVertexArrays(1, &gpu.Vao);
        glGenBuffers(1, &gpu.VertexBuffer);
        glGenBuffers(1, &gpu.IndexBuffer);
    }
    glBindVertexArray(gpu.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.VertexBuffer);
    {
        std::vector<PackedVertex> packed = Packed(mesh.Vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                     packed.data(), GL_STATIC_DRAW);
    }
    // The element buffer binding is stored in the vertex array, so this has to happen while
    // gpu.Vao is bound, and the array is unbound before any other element buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.IndexBuffer);
    gpu.IndexType = UploadIndices(mesh, indices);
    auto attribute = [](GLuint index, GLint size, GLenum type, GLboolean normalised, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalised, sizeof(PackedVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, Position));
    // GL accepts this packed type only with four components, though the normal uses three.
    // Normalising turns 511 back into 1.
    attribute(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, offsetof(PackedVertex, Normal));
    attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, Uv));
    attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(PackedVertex, Tint));
    glBindVertexArray(0);
    gpu.IndexCount = static_cast<GLsizei>(indices.size());

    // One counter for all meshes, starting at 1, so 0 means never uploaded. The shadow map
    // compares these numbers to notice changed geometry, which a reused address or GL name would
    // hide.
    static std::uint64_t uploads = 0;
    gpu.Upload = ++uploads;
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

void GlResources::UploadPixels(const Texture& texture) {
    // Rows are tightly packed; GL's default of 4-byte alignment would misread one-byte texels
    // whenever the width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!texture.WhiteWithAlpha) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width, texture.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.Pixels.data());
        return;
    }
    UploadWhiteWithAlpha(texture.Width, texture.Height, texture.Pixels.data());
}

// Every level's storage at once, so that filling them later never makes the driver reallocate
// the texture (a software rasteriser copies every level again when a level is added). Where
// immutable storage is known, it is one allocation.
void GlResources::AllocateLevels(const Texture& texture) {
    const auto levels = static_cast<GLint>(texture.SmallerLevels.size());
    if (HasTextureStorage()) {
        glTexStorage2D(GL_TEXTURE_2D, levels + 1, GL_RGBA8, texture.Width, texture.Height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
        return;
    }
    int w = texture.Width, h = texture.Height;
    // Sizes halve, rounding down but never below 1, as GL requires of mipmaps: 5 x 2, then 2 x 1,
    // then 1 x 1.
    for (GLint level = 0; level <= levels; ++level, w = std::max(w / 2, 1), h = std::max(h / 2, 1))
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Without this limit GL expects a chain down to 1 x 1 and treats a shorter one as incomplete
    // under a mipmapping filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
}

// Level 0 is the picture itself, so level n comes from SmallerLevels[n - 1]. These bytes are not
// charged to the slice budget.
void GlResources::UploadSmallerLevels(const Texture& texture) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int w = texture.Width, h = texture.Height;
    for (size_t level = 1; level <= texture.SmallerLevels.size(); ++level) {
        w = std::max(w / 2, 1), h = std::max(h / 2, 1);
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.SmallerLevels[level - 1].data());
    }
}

bool GlResources::UploadNextRows(const Texture& texture, TextureEntry& entry) {
    const std::size_t rowBytes = static_cast<std::size_t>(texture.Width) * 4;
    // Whole rows only. At 1024 wide a row is 4096 bytes, so an untouched budget of 2 MiB carries
    // 512 rows and a 1024-high picture needs two frames.
    int rows = static_cast<int>(SliceBudget / rowBytes);
    // Only with the budget untouched, or a very wide picture would either never advance or overrun
    // a budget others have used.
    if (rows == 0 && SliceBudget == SliceBytesPerFrame) rows = 1; // a row wider than a frame's budget
    rows = std::min(rows, texture.Height - entry.RowsUp);
    if (rows <= 0) return false; // the budget is spent: the next frame goes on
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, entry.RowsUp, texture.Width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.Pixels.data() + static_cast<std::size_t>(entry.RowsUp) * rowBytes);
    // The single oversized row may cost more than is left; the minimum keeps the unsigned budget
    // from wrapping below 0.
    SliceBudget -= std::min(SliceBudget, static_cast<std::size_t>(rows) * rowBytes);
    entry.RowsUp += rows;
    return entry.RowsUp == texture.Height;
}

// Checks the input, finds or renews the entry, uploads what is missing, then sets levels and
// filters. An upload leaves the texture bound to the active unit while a cached hit binds nothing,
// so callers bind the result themselves.
GLuint GlResources::TextureFor(const std::shared_ptr<Texture>& texture, bool mipmapped) {
    if (!texture || texture->Width <= 0 || texture->Height <= 0) return 0;
    if (texture->RenderTarget) return TargetFor(texture);
    // A freed picture passes without pixels, since its copy here may still be current.
    if (!texture->IsFreed() && texture->Pixels.size() < static_cast<size_t>(texture->Width) *
                                                            static_cast<size_t>(texture->Height) * 4)
        return 0;
    auto [it, added] = Textures.try_emplace(texture.get());
    TextureEntry& entry = it->second;
    if (!added && (entry.Source.expired() || entry.Source.lock() != texture)) {
        // The GL name is kept and refilled; setting added makes everything below treat the
        // contents as out of date.
        entry.Revision = 0;
        added = true;
    }
    bool current = !added && entry.Revision == texture->Revision;
    const bool whole = entry.RowsUp == texture->Height;
    // A whole copy without mipmaps that is now wanted with them falls through: no pixels are sent
    // again, the levels are made from level 0 on the GPU.
    if (current && whole && (entry.Mipmapped || !mipmapped)) return entry.Id;
    if (!current && texture->IsFreed()) return 0; // its pixels went into another renderer's copy
    if (!entry.Id) glGenTextures(1, &entry.Id);
    glBindTexture(GL_TEXTURE_2D, entry.Id);
    // White pictures go up in one piece, because the sliced path allocates and writes plain RGBA.
    const bool sliced = texture->UploadInSlices && !texture->WhiteWithAlpha;
    if (!current) {
        entry.Source = texture;
        entry.Revision = texture->Revision;
        entry.Mipmapped = false;
        entry.RowsUp = sliced ? 0 : texture->Height;
        if (sliced) // the storage now, the rows over the next frames
            AllocateLevels(*texture);
        else
            UploadPixels(*texture);
    }
    bool justWhole = false;
    if (entry.RowsUp < texture->Height) {
        // Until the last band is up callers get 0 and draw as if there were no picture; RowsUp
        // remembers where to go on.
        if (!UploadNextRows(*texture, entry)) return 0;
        justWhole = true;
    }
    // A sliced picture brings its smaller sizes: up at once (a third of its size), never made here.
    const bool ownLevels = sliced && !texture->SmallerLevels.empty();
    if (ownLevels && justWhole) UploadSmallerLevels(*texture);
    // Reached only when every row and level is up, as later bands still read the pixels.
    if (texture->FreeAfterUpload && !texture->IsFreed()) texture->FreeCpuCopy();
    // Once mipmapped, a texture stays so for every user: they differ only in distance.
    entry.Mipmapped = entry.Mipmapped || mipmapped || ownLevels;
    if (entry.Mipmapped && !ownLevels) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    entry.Mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return entry.Id;
}

// Render targets have no pixels to check or slice, so they skip that path but share the Textures
// map, and Collect frees them alike. A new revision allocates the storage again and clears it.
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

// The renewed budget is what lets sliced pictures advance: without this call they stop once the
// first 2 MiB are spent.
void GlResources::Collect() {
    SliceBudget = SliceBytesPerFrame;
    for (auto it = Meshes.begin(); it != Meshes.end();) {
        if (it->second.Source.expired()) {
            Free(it->second.Gpu);
            // Ends the life of any GpuMesh reference handed out for this mesh; erase returns the
            // next entry, so the loop does not step itself.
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
