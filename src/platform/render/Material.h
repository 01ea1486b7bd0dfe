#pragma once
// Surface look of a mesh: a colour and an optional main texture that can be swapped at run time.

#include "platform/engine/Math.h"
#include "platform/picture/Texture.h"

#include <memory>
#include <string>

namespace engine {

struct Material {
    std::string Name;
    Color BaseColor;
    std::shared_ptr<Texture> MainTexture; // nullptr: colour only
    float TextureScale = 1.0f;            // repeats of the texture per UV unit
    bool Unlit = false;                   // ignores lights (sky, glows, water highlights)
    bool Transparent = false;             // blended after opaque geometry
    Color Emission{0, 0, 0, 0};           // added light (headlights, indicator glows)
};

// A sky drawn behind everything: a vertical gradient, stars at night, and a dome that can
// brighten and darken with the sun (the flashes of a thunderstorm).
struct SkyboxMaterial {
    std::string Name;
    Color Top{0.35f, 0.55f, 0.9f, 1};
    Color Horizon{0.75f, 0.85f, 0.95f, 1};
    Color Bottom{0.55f, 0.6f, 0.6f, 1};
    float Stars = 0; // 0..1, how bright the stars shine; 0: none
    // How much the dome follows the sun's intensity about 1: its colours are scaled by
    // 1 + SunResponse * (intensity - 1), never below 0. 0: the sky ignores the sun.
    float SunResponse = 0;

    // The four looks of the levels.
    static std::shared_ptr<SkyboxMaterial> GreenDay();
    static std::shared_ptr<SkyboxMaterial> Snow();
    static std::shared_ptr<SkyboxMaterial> Rain();
    static std::shared_ptr<SkyboxMaterial> Night();
};

} // namespace engine
