#pragma once
// The game's surface pictures, generated from short recipes instead of stored as files: ground,
// rock and road in a plain and a snow-covered version, and the terrain layer lists of the looks.
// The same name always gives the same picture.

#include "platform/engine/Math.h"
#include "platform/picture/Texture.h"
#include "platform/render/Terrain.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class TextureRecipes {
public:
    // "Grass", "Dirt", "Rock", "Snow", "Road", "RoadSide", "RockSnow", "RoadSnow", "RoadSideSnow", "Water";
    // nullptr, with a warning, for any other name.
    static std::shared_ptr<Texture> Make(const std::string& name);
    static std::vector<std::string> Names();
    // A tile of two colours speckled together, 64 x 64 pixels.
    static std::shared_ptr<Texture> Speckle(Color a, Color b, unsigned seed, std::string name = "speckle");

    // Terrain layer lists: flat ground, slopes, peaks.
    static std::vector<TerrainLayer> GreenLayers();
    static std::vector<TerrainLayer> SnowLayers();
};

} // namespace engine
