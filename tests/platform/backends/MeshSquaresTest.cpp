/*
 * Checks the splitting of a mesh's triangles into groups by the square of the ground (x and z)
 * that holds each triangle's middle. Strip builds a flat mesh whose group count can be worked out
 * by hand. The first test sorts it with several square sizes, finds each triangle's square again
 * on its own and checks each group's bounding sphere. The second adds triangles that cannot be
 * placed and expects them to be dropped.
 */
#include "platform/backends/gl/MeshSquares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using engine::Mesh;
using engine::Vector3;
using engine::Vertex;

// A road-like strip along x of one-metre quads.
Mesh Strip(int quads) {
    // Gives 2 * (quads + 1) vertices and 6 * quads indices; quads must be above zero, as the tint
    // divides by it.
    Mesh mesh;
    for (int i = 0; i <= quads; ++i)
        for (float z : {0.0f, 4.0f}) {
            Vertex v;
            v.Position = {static_cast<float>(i), 0.5f, z};
            v.Tint = {static_cast<float>(i) / static_cast<float>(quads), z / 4, 0, 1};
            v.Uv = {static_cast<float>(i), z};
            mesh.Vertices.push_back(v);
        }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(quads); ++i) {
        // Vertices come in pairs per step of x, at z 0 and z 4, so quad 1 uses 2, 3, 4 and 5. Both
        // triangles share the edge from b to c.
        std::uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
        mesh.Indices.insert(mesh.Indices.end(), {a, b, c, c, b, d});
    }
    return mesh;
}

TEST(MeshSquaresTest, EveryTriangleLandsOnceInTheGroupOfItsSquare) {
    struct Case {
        int Quads;
        float Side;
        // With 100 quads and a side of 48, the middles run from x 0.33 to 99.67, which gives
        // squares 0, 1 and 2. With a side of 1, each of 10 quads puts its two triangles in
        // different rows of z, hence 20.
        size_t Squares;
    };
    // Across z the strip's two triangles of a quad have their middles at 4/3 and 8/3 m.
    for (Case c : {Case{100, 48, 3}, Case{100, 200, 1}, Case{10, 1, 20}, Case{96, 48, 2}}) {
        Mesh whole = Strip(c.Quads);
        auto squares = engine::gl::TrianglesBySquare(whole, c.Side);
        EXPECT_EQ(squares.size(), c.Squares) << c.Quads << " quads in squares of " << c.Side;
        // A multiset keeps repeats, so a triangle that lands in two groups makes the final
        // comparison fail.
        std::multiset<size_t> seen;
        for (const auto& triangles : squares) {
            std::set<std::pair<int, int>> places;
            // Here t is the position of the triangle's first index in Indices, a multiple of 3,
            // not a running triangle number.
            for (size_t t : triangles) {
                seen.insert(t);
                Vector3 middle;
                for (size_t k = 0; k < 3; ++k)
                    middle += whole.Vertices[whole.Indices[t + k]].Position / 3;
                places.insert({static_cast<int>(std::floor(middle.x / c.Side)),
                               static_cast<int>(std::floor(middle.z / c.Side))});
            }
            EXPECT_EQ(places.size(), 1u) << c.Quads << " quads in squares of " << c.Side;
            // The group's sphere holds every corner of its triangles.
            engine::MeshBounds bounds = engine::gl::BoundsOf(whole, triangles);
            for (size_t t : triangles)
                for (size_t k = 0; k < 3; ++k)
                    EXPECT_LE((whole.Vertices[whole.Indices[t + k]].Position - bounds.Centre).Length(),
                              bounds.Radius + 1e-4f);
        }
        std::multiset<size_t> all;
        for (size_t t = 0; t < whole.Indices.size(); t += 3)
            all.insert(t);
        EXPECT_EQ(seen, all) << c.Quads << " quads in squares of " << c.Side;
    }
}

TEST(MeshSquaresTest, BrokenTrianglesAreLeftOutAndAnEmptyMeshGivesNoGroups) {
    EXPECT_TRUE(engine::gl::TrianglesBySquare(Mesh{}, 48).empty());
    Mesh mesh = Strip(2);
    const size_t good = mesh.Indices.size() / 3;
    mesh.Indices.insert(mesh.Indices.end(), {0, 1, 999}); // past the vertices
    Vertex lost;
    lost.Position = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    mesh.Vertices.push_back(lost);
    // This index is in range (6, after the strip's six vertices), so only the NaN position can
    // rule the triangle out.
    auto last = static_cast<std::uint32_t>(mesh.Vertices.size() - 1);
    mesh.Indices.insert(mesh.Indices.end(), {0, 1, last});
    size_t kept = 0;
    for (const auto& triangles : engine::gl::TrianglesBySquare(mesh, 48))
        kept += triangles.size();
    EXPECT_EQ(kept, good);
}

} // namespace
