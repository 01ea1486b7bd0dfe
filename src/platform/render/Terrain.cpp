/*
 * Samples the height grid between its points and keeps the terrain listed in its world's registry
 * while enabled.
 */
#include "platform/render/Terrain.h"

#include "platform/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Terrain::HeightAt(float x, float z) const {
    // A grid too small to interpolate, or with fewer heights than it claims, reads as 0.
    if (Columns < 2 || Rows < 2 || Heights.size() < static_cast<size_t>(Columns * Rows)) return 0;
    float fx = x / Spacing, fz = z / Spacing;
    if (fx < 0 || fz < 0 || fx > static_cast<float>(Columns - 1) || fz > static_cast<float>(Rows - 1))
        return 0;
    // On the far edge this picks the last cell: with 5 columns and fx = 4, c is 3 and tx is 1.
    int c = std::min(static_cast<int>(fx), Columns - 2), r = std::min(static_cast<int>(fz), Rows - 2);
    float tx = fx - static_cast<float>(c), tz = fz - static_cast<float>(r);
    auto h = [&](int cc, int rr) { return Heights[static_cast<size_t>(rr * Columns + cc)]; };
    float top = h(c, r) + (h(c + 1, r) - h(c, r)) * tx;
    float bottom = h(c, r + 1) + (h(c + 1, r + 1) - h(c, r + 1)) * tx;
    return top + (bottom - top) * tz;
}

void Terrain::OnEnable() {
    RenderRegistry::Of(GetWorld()).Terrains.Add(*this);
}

void Terrain::OnDisable() {
    RenderRegistry::Of(GetWorld()).Terrains.Remove(*this);
}

} // namespace engine
