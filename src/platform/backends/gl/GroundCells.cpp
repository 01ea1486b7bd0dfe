/*
 * Ranks the cells by squared distance from the point to their middles, then writes six vertex
 * indices a cell in that rank; no state is kept between calls.
 */
#include "platform/backends/gl/GroundCells.h"

#include <algorithm>
#include <numeric>

namespace engine::gl {

std::vector<std::uint32_t> GroundCells::NearFirst(float x, float y) const {
    // A negative size counts as zero, so an empty chunk gives no indices.
    const int count = std::max(Rows, 0) * std::max(Columns, 0);
    std::vector<float> distance(static_cast<size_t>(count));
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            float dx = static_cast<float>(Column + c) + 0.5f - x, dy = static_cast<float>(Row + r) + 0.5f - y;
            distance[static_cast<size_t>(r * Columns + c)] = dx * dx + dy * dy;
        }
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return distance[static_cast<size_t>(a)] < distance[static_cast<size_t>(b)];
    });
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<size_t>(count) * 6);
    const auto width = static_cast<std::uint32_t>(Columns + 1);
    // With 4 columns a row holds 5 vertices: cell 6 is row 1, column 2, so a is 7 and b is 12,
    // giving triangles 7, 12, 8 and 8, 12, 13.
    for (int cell : order) {
        auto a =
            static_cast<std::uint32_t>(cell / Columns) * width + static_cast<std::uint32_t>(cell % Columns);
        std::uint32_t b = a + width;
        indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    return indices;
}

} // namespace engine::gl
