#pragma once
// The cells of a heightfield chunk (a square run of the ground's grid, two triangles a cell) in
// the order a view should draw them: nearest the eye first. The ground is the dearest surface to
// shade and folds over itself on every hill; drawn near first, the depth test turns its hidden
// far slopes away before they are shaded.

#include <cstdint>
#include <vector>

namespace engine::gl {

struct GroundCells {
    int Row = 0, Column = 0; // the chunk's first cell in the whole field
    int Rows = 0, Columns = 0;

    // The chunk's triangles as indices of its own vertices (Columns + 1 a row), cell by cell,
    // nearest the point (in cells of the field: x along its columns, y along its rows) first.
    std::vector<std::uint32_t> NearFirst(float x, float y) const;
};

} // namespace engine::gl
