#pragma once
// A heightfield ground with a list of surface layers blended by height and slope.

#include "platform/engine/Component.h"
#include "platform/picture/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct TerrainLayer {
    std::shared_ptr<Texture> Diffuse;
    float TileSize = 8.0f; // metres per texture repeat
};

class Terrain : public Component {
public:
    int Columns = 0;
    int Rows = 0;
    float Spacing = 1.0f;             // metres between samples
    std::vector<float> Heights;       // Columns * Rows, row-major, metres
    std::vector<TerrainLayer> Layers; // first: flat ground, second: slopes, further: peaks
    std::uint64_t Revision = 0;       // renderers rebuild the ground mesh when it changes

    // Call after editing Heights at run time.
    void MarkChanged() { ++Revision; }

    // Height at a local x, z, interpolated; 0 outside the grid.
    float HeightAt(float x, float z) const;

protected:
    // Join and leave the world's RenderRegistry; a subclass that overrides them calls these.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
