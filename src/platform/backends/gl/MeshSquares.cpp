/*
 * Sorts a mesh's triangles into squares by their middles, then measures a sphere around such a
 * group. Groups hold positions in the index list, not vertex numbers, and BoundsOf looks them up
 * unchecked, so it must get the same, unchanged mesh that they were made from.
 */
#include "platform/backends/gl/MeshSquares.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace engine::gl {

std::vector<std::vector<size_t>> TrianglesBySquare(const Mesh& mesh, float side) {
    const std::vector<Vertex>& vertices = mesh.Vertices;
    const std::vector<std::uint32_t>& indices = mesh.Indices;
    side = std::max(side, 0.01f);
    // Squares further out than this hold no level's content; they share the last one.
    auto square = [side](float x) { return static_cast<int>(std::clamp(std::floor(x / side), -1e6f, 1e6f)); };
    std::map<std::pair<int, int>, std::vector<size_t>> squares;
    // Stops before one or two indices left over at the end, which make no triangle.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (std::max({indices[t], indices[t + 1], indices[t + 2]}) >= vertices.size()) continue;
        Vector3 middle = (vertices[indices[t]].Position + vertices[indices[t + 1]].Position +
                          vertices[indices[t + 2]].Position) /
                         3.0f;
        // A middle that is not finite has no square, and casting a NaN to int is undefined.
        if (!std::isfinite(middle.x) || !std::isfinite(middle.z)) continue;
        // Rounding down keeps the squares either side of zero apart: with a side of 50, x = -10
        // falls in square -1 and x = 10 in square 0.
        squares[{square(middle.x), square(middle.z)}].push_back(t);
    }
    std::vector<std::vector<size_t>> groups;
    groups.reserve(squares.size());
    for (auto& [place, triangles] : squares)
        groups.push_back(std::move(triangles));
    return groups;
}

MeshBounds BoundsOf(const Mesh& mesh, const std::vector<size_t>& triangles) {
    if (triangles.empty()) return {};
    Vector3 low = mesh.Vertices[mesh.Indices[triangles[0]]].Position, high = low;
    for (size_t t : triangles)
        for (size_t k = 0; k < 3; ++k) {
            Vector3 p = mesh.Vertices[mesh.Indices[t + k]].Position;
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
    MeshBounds bounds;
    // The centre must be final before the second pass, which takes the farthest corner from it as
    // the radius.
    bounds.Centre = (low + high) / 2.0f;
    for (size_t t : triangles)
        for (size_t k = 0; k < 3; ++k)
            bounds.Radius = std::max(bounds.Radius,
                                     (mesh.Vertices[mesh.Indices[t + k]].Position - bounds.Centre).Length());
    return bounds;
}

} // namespace engine::gl
