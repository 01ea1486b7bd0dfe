#pragma once
// Cutting a large mesh (a level's trees, road or guard rails in one) into pieces by squares of
// its own x and z, so a renderer can leave out the pieces it does not see.

#include "platform/geometry/Mesh.h"

#include <cstddef>
#include <vector>

namespace engine::gl {

// The triangles of a mesh grouped by the square of side metres (the mesh's local x and z) their
// middles fall in: the first index of each triangle, in the mesh's order. Triangles with an index
// past the vertices or a position that is not a number are left out.
std::vector<std::vector<size_t>> TrianglesBySquare(const Mesh& mesh, float side);

// The sphere around these triangles of a mesh (first indices, as above), centred on their box.
MeshBounds BoundsOf(const Mesh& mesh, const std::vector<size_t>& triangles);

} // namespace engine::gl
