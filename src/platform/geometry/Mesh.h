#pragma once
// Triangle meshes generated from data (boxes, cylinders, planes, heightfields, ribbons), in the
// object's local space. Renderers upload a mesh again whenever its Revision changes. A mesh only
// drawn (static scenery) may let the renderer free its vertices once they are on the GPU.

#include "platform/engine/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Vertex {
    Vector3 Position;
    Vector3 Normal;
    Vector2 Uv;
    Color Tint; // per-vertex colour, multiplied with the material colour
};

// A sphere around a mesh's vertices, in its local space.
struct MeshBounds {
    Vector3 Centre;
    float Radius = 0;
};

class Mesh {
public:
    std::vector<Vertex> Vertices;
    std::vector<std::uint32_t> Indices; // three per triangle, counter-clockwise seen from outside
    std::uint64_t Revision = 0;
    // Set on a mesh that nothing but renderers reads and that never changes again: once a renderer
    // has uploaded it, it frees Vertices and Indices and keeps their count and bounds. Leave it
    // false where physics, picking or a test reads the vertices.
    bool FreeAfterUpload = false;

    // Call after editing Vertices or Indices.
    void MarkChanged() { ++Revision; }
    // Triangles' indices, also after the vertices were freed for the GPU's copy.
    std::size_t IndexCount() const { return Freed ? FreedIndexCount : Indices.size(); }
    // Whether the renderer has freed the vertices (see FreeAfterUpload).
    bool IsFreed() const { return Freed; }
    // Frees Vertices and Indices, keeping IndexCount and Bounds; the uploader calls it.
    void FreeCpuCopy();
    // Gives back the storage that growing by Append left unused: call once a mesh is built.
    void ShrinkToFit();
    // The sphere around the vertices (centred on their box); computed again once Revision changes.
    MeshBounds Bounds() const;
    // Appends another mesh moved by offset, tinted; used to batch static geometry.
    void Append(const Mesh& other, Vector3 offset = {}, Quaternion rotation = {}, Color tint = {});

    // A box of the given full size centred on the origin.
    static std::shared_ptr<Mesh> Box(Vector3 size, Color tint = {});
    // An upright cylinder (along y) centred on the origin.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16, Color tint = {});
    // A cone along y with its base at y = 0.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 12, Color tint = {});
    // A flat rectangle on the xz plane, facing up.
    static std::shared_ptr<Mesh> Plane(float width, float depth, Color tint = {});
    static std::shared_ptr<Mesh> Sphere(float radius, int rings = 8, int segments = 12, Color tint = {});
    // A grid of heights (row-major, columns along x) with the given spacing, corner at the origin.
    static std::shared_ptr<Mesh> Heightfield(const std::vector<float>& heights, int columns, int rows,
                                             float spacing, Color tint = {});
    // A flat strip of the given width following points (y is the surface height).
    static std::shared_ptr<Mesh> Ribbon(const std::vector<Vector3>& points, float width, Color tint = {});

private:
    bool Freed = false;
    std::size_t FreedIndexCount = 0;
    mutable MeshBounds CachedBounds;
    mutable std::uint64_t BoundsRevision = ~std::uint64_t{0};
};

} // namespace engine
