/*
 * Builds triangle meshes in memory from simple shapes, height grids and point paths, and can
 * merge, measure and release them. Each builder appends vertices and matching indices to a new
 * Mesh and then calls MarkChanged; Bounds caches its result against Revision, so geometry edits
 * need that call to be seen. Triangles are wound counter-clockwise seen from the side their
 * normals face. Lengths and segment counts are mostly taken as given, so callers pass sensible
 * positive values.
 */
#include "platform/geometry/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float Pi = 3.14159265358979f;

// Corners go counter-clockwise seen from the normal's side, giving triangles a-b-c and a-c-d. Each
// quad gets its own four vertices, so neighbouring faces keep separate normals and a hard edge.
// The caller has to call MarkChanged.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, Color tint) {
    auto base = static_cast<std::uint32_t>(m.Vertices.size());
    m.Vertices.push_back({a, normal, {0, 0}, tint});
    m.Vertices.push_back({b, normal, {1, 0}, tint});
    m.Vertices.push_back({c, normal, {1, 1}, tint});
    m.Vertices.push_back({d, normal, {0, 1}, tint});
    m.Indices.insert(m.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
} // namespace

void Mesh::FreeCpuCopy() {
    // A second pass would overwrite FreedIndexCount with zero, as Indices is empty by then.
    if (Freed) return;
    // Has to run while the vertices exist. Later calls return the cached value as long as Revision
    // stays the same.
    Bounds(); // kept for culling
    FreedIndexCount = Indices.size();
    Freed = true;
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<Vertex>().swap(Vertices);
    std::vector<std::uint32_t>().swap(Indices);
}

void Mesh::ShrinkToFit() {
    Vertices.shrink_to_fit();
    Indices.shrink_to_fit();
}

void Mesh::Append(const Mesh& other, Vector3 offset, Quaternion rotation, Color tint) {
    // The appended indices count from the other mesh's first vertex, so they are shifted: with 8
    // vertices already here, index 2 becomes 10. The other mesh must not be this one, since the
    // loops grow the vectors they would be reading.
    auto base = static_cast<std::uint32_t>(Vertices.size());
    for (Vertex v : other.Vertices) {
        // Rotation comes before the offset, so the other mesh turns about its own origin. Normals
        // are directions and take no offset.
        v.Position = rotation * v.Position + offset;
        v.Normal = rotation * v.Normal;
        v.Tint = {v.Tint.r * tint.r, v.Tint.g * tint.g, v.Tint.b * tint.b, v.Tint.a * tint.a};
        Vertices.push_back(v);
    }
    for (std::uint32_t i : other.Indices)
        Indices.push_back(base + i);
    MarkChanged();
}

// Gives a sphere around the middle of the axis-aligned box, reaching to the farthest vertex. It
// encloses every vertex but need not be the smallest such sphere. A 2 x 2 x 2 box centred on the
// origin gives radius √3, about 1.73.
MeshBounds Mesh::Bounds() const {
    if (BoundsRevision == Revision) return CachedBounds;
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const Vertex& v : Vertices) {
        lo = {std::min(lo.x, v.Position.x), std::min(lo.y, v.Position.y), std::min(lo.z, v.Position.z)};
        hi = {std::max(hi.x, v.Position.x), std::max(hi.y, v.Position.y), std::max(hi.z, v.Position.z)};
    }
    CachedBounds = {};
    // Without vertices lo and hi still hold their start values, so the centre keeps its default.
    if (!Vertices.empty()) CachedBounds.Centre = (lo + hi) * 0.5f;
    for (const Vertex& v : Vertices)
        CachedBounds.Radius =
            std::max(CachedBounds.Radius, Vector3::Distance(v.Position, CachedBounds.Centre));
    BoundsRevision = Revision;
    return CachedBounds;
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size, Color tint) {
    auto m = std::make_shared<Mesh>();
    Vector3 h = size * 0.5f;
    // +x, -x, +y, -y, +z, -z faces, each wound counter-clockwise from outside.
    AddQuad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0}, tint);
    AddQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0}, tint);
    AddQuad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0}, tint);
    AddQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0}, tint);
    AddQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1}, tint);
    AddQuad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1}, tint);
    m->MarkChanged();
    return m;
}

// Stands centred on the origin, from -height/2 to height/2. Each segment adds a side quad and two
// cap triangles, 10 vertices and 12 indices, so 12 segments make 120 vertices.
std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, Color tint) {
    auto m = std::make_shared<Mesh>();
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * Pi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * Pi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vector3 p0{std::sin(a0) * radius, 0, std::cos(a0) * radius};
        Vector3 p1{std::sin(a1) * radius, 0, std::cos(a1) * radius};
        // One normal at the middle angle for the whole quad, so the sides look faceted and not
        // smoothly round.
        Vector3 n = Vector3{std::sin((a0 + a1) / 2), 0, std::cos((a0 + a1) / 2)};
        AddQuad(*m, {p0.x, y0, p0.z}, {p1.x, y0, p1.z}, {p1.x, y1, p1.z}, {p0.x, y1, p0.z}, n, tint);
        auto base = static_cast<std::uint32_t>(m->Vertices.size());
        m->Vertices.push_back({{0, y1, 0}, {0, 1, 0}, {0.5f, 0.5f}, tint});
        m->Vertices.push_back({{p0.x, y1, p0.z}, {0, 1, 0}, {0, 0}, tint});
        m->Vertices.push_back({{p1.x, y1, p1.z}, {0, 1, 0}, {1, 0}, tint});
        m->Vertices.push_back({{0, y0, 0}, {0, -1, 0}, {0.5f, 0.5f}, tint});
        // The rim points swap places compared with the top cap, so that this triangle faces down.
        m->Vertices.push_back({{p1.x, y0, p1.z}, {0, -1, 0}, {1, 0}, tint});
        m->Vertices.push_back({{p0.x, y0, p0.z}, {0, -1, 0}, {0, 0}, tint});
        m->Indices.insert(m->Indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments, Color tint) {
    auto m = std::make_shared<Mesh>();
    // The outward normal of the side rises by radius / height for each unit it goes out. With
    // radius 1 and height 2 it is (1, 0.5) before scaling, at right angles to the side line (-1,
    // 2). Height must not be zero.
    float slope = radius / height;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * Pi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * Pi * static_cast<float>(i + 1) / static_cast<float>(segments);
        float am = (a0 + a1) / 2;
        // The base lies at y = 0 and the tip at y = height, unlike the cylinder, which is centred.
        Vector3 p0{std::sin(a0) * radius, 0, std::cos(a0) * radius};
        Vector3 p1{std::sin(a1) * radius, 0, std::cos(a1) * radius};
        Vector3 n = Vector3{std::sin(am), slope, std::cos(am)}.Normalized();
        auto base = static_cast<std::uint32_t>(m->Vertices.size());
        m->Vertices.push_back({p0, n, {0, 0}, tint});
        m->Vertices.push_back({p1, n, {1, 0}, tint});
        m->Vertices.push_back({{0, height, 0}, n, {0.5f, 1}, tint});
        m->Vertices.push_back({{0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f}, tint});
        m->Vertices.push_back({p1, {0, -1, 0}, {1, 0}, tint});
        m->Vertices.push_back({p0, {0, -1, 0}, {0, 0}, tint});
        m->Indices.insert(m->Indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, Color tint) {
    auto m = std::make_shared<Mesh>();
    float hx = width / 2, hz = depth / 2;
    AddQuad(*m, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {-hx, 0, -hz}, {0, 1, 0}, tint);
    // Replaces the 0 to 1 coordinates from AddQuad with positions, so a repeating texture keeps
    // its size on any plane: a width of 10 runs from -5 to 5.
    for (auto& v : m->Vertices)
        v.Uv = {v.Position.x, v.Position.z};
    m->MarkChanged();
    return m;
}

// Rings run from the top pole to the bottom one. The first and last column share positions but
// have u = 0 and u = 1, so the texture closes without a smeared strip. With 8 rings and 12
// segments there are 9 x 13 = 117 vertices and 576 indices.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int segments, Color tint) {
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        float phi = Pi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * Pi * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
            m->Vertices.push_back({n * radius,
                                   n,
                                   {static_cast<float>(s) / static_cast<float>(segments),
                                    static_cast<float>(r) / static_cast<float>(rings)},
                                   tint});
        }
    }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // b is the vertex one ring below a. At the poles a whole row shares one point, so one
            // triangle of each quad there has no area.
            std::uint32_t a = r * stride + s, b = a + stride;
            m->Indices.insert(m->Indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Heightfield(const std::vector<float>& heights, int columns, int rows,
                                        float spacing, Color tint) {
    auto m = std::make_shared<Mesh>();
    // Too small a grid or too few heights gives an empty mesh, not an error; surplus heights are
    // ignored.
    if (columns < 2 || rows < 2 || heights.size() < static_cast<size_t>(columns * rows)) return m;
    // Clamps the coordinates, so the normal calculation may ask for neighbours beyond the border.
    auto at = [&](int c, int r) {
        c = c < 0 ? 0 : (c >= columns ? columns - 1 : c);
        r = r < 0 ? 0 : (r >= rows ? rows - 1 : r);
        return heights[static_cast<size_t>(r * columns + c)];
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // The normal comes from height differences across the point. At spacing 1, inner
            // heights rising 0, 1, 2 along a row give (-2, 2, 0), which leans back against the
            // slope at 45 degrees.
            Vector3 n =
                Vector3{at(c - 1, r) - at(c + 1, r), 2 * spacing, at(c, r - 1) - at(c, r + 1)}.Normalized();
            Vector3 p{static_cast<float>(c) * spacing, at(c, r), static_cast<float>(r) * spacing};
            m->Vertices.push_back({p, n, {p.x / 4, p.z / 4}, tint});
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            auto a = static_cast<std::uint32_t>(r * columns + c);
            auto b = a + static_cast<std::uint32_t>(columns);
            m->Indices.insert(m->Indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Ribbon(const std::vector<Vector3>& points, float width, Color tint) {
    auto m = std::make_shared<Mesh>();
    // A single point has no direction, so the mesh stays empty.
    if (points.size() < 2) return m;
    float along = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // Each point looks along the segment that leaves it; the last one has none and reuses the
        // segment before it.
        Vector3 dir = (i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1]);
        // Only the horizontal part of the direction counts, so the strip stays level across its
        // width even where the path climbs.
        Vector3 side =
            Vector3::Cross(Vector3::Up(), Vector3{dir.x, 0, dir.z}.Normalized()).Normalized() * (width / 2);
        if (i > 0) along += (points[i] - points[i - 1]).Length();
        // Dividing by the width keeps the texture in proportion: 6 units along a ribbon 2 wide
        // give v = 3. Width must not be zero.
        m->Vertices.push_back({points[i] + side, {0, 1, 0}, {0, along / width}, tint});
        m->Vertices.push_back({points[i] - side, {0, 1, 0}, {1, along / width}, tint});
    }
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
        // Each point owns two vertices, so segment i starts at vertex 2i and shares its far pair
        // with the next segment.
        std::uint32_t a = i * 2;
        m->Indices.insert(m->Indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    m->MarkChanged();
    return m;
}

} // namespace engine
