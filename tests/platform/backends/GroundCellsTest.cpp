#include "platform/backends/gl/GroundCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using engine::gl::GroundCells;
using Triangle = std::array<std::uint32_t, 3>;

std::vector<Triangle> TrianglesOf(const std::vector<std::uint32_t>& indices) {
    std::vector<Triangle> triangles;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        triangles.push_back({indices[i], indices[i + 1], indices[i + 2]});
    return triangles;
}

// The cell (in the field) of a cell's first triangle: its lowest vertex is the cell's corner.
std::pair<int, int> CellOf(const GroundCells& cells, const Triangle& t) {
    std::uint32_t corner = std::min({t[0], t[1], t[2]});
    const auto width = static_cast<std::uint32_t>(cells.Columns + 1);
    return {cells.Row + static_cast<int>(corner / width), cells.Column + static_cast<int>(corner % width)};
}

// Wherever the eye is (inside the chunk, beside it, far off), the chunk keeps every one of its
// triangles with its winding, and draws them no farther first than later.
TEST(GroundCells, EveryTriangleOnceNearestTheEyeFirst) {
    const GroundCells cells{32, 64, 5, 7}; // rows 32..36, columns 64..70 of a field
    std::vector<std::uint32_t> rowByRow;
    for (std::uint32_t r = 0; r < 5; ++r)
        for (std::uint32_t c = 0; c < 7; ++c) {
            std::uint32_t a = r * 8 + c, b = a + 8;
            rowByRow.insert(rowByRow.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    std::vector<Triangle> all = TrianglesOf(rowByRow);
    std::sort(all.begin(), all.end());
    const struct {
        float X, Y;
    } eyes[] = {{66.5f, 34.5f}, {64.0f, 32.0f}, {80.0f, 30.0f}, {-500.0f, 35.0f}, {67.2f, 900.0f}};
    for (const auto& eye : eyes) {
        SCOPED_TRACE(::testing::Message() << "eye at column " << eye.X << ", row " << eye.Y);
        std::vector<Triangle> order = TrianglesOf(cells.NearFirst(eye.X, eye.Y));
        std::vector<Triangle> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, all);
        float last = 0;
        for (size_t i = 0; i + 1 < order.size(); i += 2) { // a cell's two triangles together
            const Triangle &first = order[i], &second = order[i + 1];
            EXPECT_EQ(second, (Triangle{first[2], first[1], first[1] + 1}));
            auto [row, column] = CellOf(cells, first);
            float d =
                std::hypot(static_cast<float>(column) + 0.5f - eye.X, static_cast<float>(row) + 0.5f - eye.Y);
            EXPECT_GE(d, last - 1e-4f);
            last = d;
        }
    }
}

} // namespace
