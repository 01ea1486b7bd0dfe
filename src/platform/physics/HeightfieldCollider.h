#pragma once
// Ground from a grid of heights: row-major, columns along x, rows along z, corner at the
// object's origin (the same layout as Mesh::Heightfield and Terrain).

#include "platform/physics/Collider.h"

#include <vector>

namespace engine {

class HeightfieldCollider final : public Collider {
public:
    int Columns = 0;
    int Rows = 0;
    float Spacing = 1.0f;       // metres between samples
    std::vector<float> Heights; // Columns * Rows, metres
    std::uint64_t Revision = 0; // raise after editing Heights

    ShapeDescription Describe() const override {
        return {ColliderKind::Heightfield,
                {static_cast<float>(Columns), static_cast<float>(Rows), Spacing,
                 static_cast<float>(Heights.size())},
                Heights.data(),
                Revision};
    }
};

} // namespace engine
