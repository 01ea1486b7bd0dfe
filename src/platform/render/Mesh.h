#pragma once
// Triangle meshes generated from data (boxes, cylinders, planes, heightfields, ribbons), in the
// object's local space. Renderers upload a mesh again whenever its Revision changes.

#include "platform/engine/Math.h"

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

    // Call after editing Vertices or Indices.
    void MarkChanged() { ++Revision; }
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
    mutable MeshBounds CachedBounds;
    mutable std::uint64_t BoundsRevision = ~std::uint64_t{0};
};

} // namespace engine
