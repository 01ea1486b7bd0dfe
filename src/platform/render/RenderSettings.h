#pragma once
// World-wide look: sky, fog, ambient light and the quality level (0 low, 1 medium, 2 high).
// A service of the world; the renderer reads it every frame.

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

class Light;

struct RenderSettings {
    std::shared_ptr<SkyboxMaterial> Skybox = std::make_shared<SkyboxMaterial>();
    Color Ambient{0.45f, 0.47f, 0.5f, 1};
    bool Fog = true;
    Color FogColor{0.75f, 0.82f, 0.9f, 1};
    float FogDensity = 0.004f; // exponential fog per metre
    int QualityLevel = 1;
    // Weather drawn over the scene: 0 none, 1 rain streaks, 2 snow flakes.
    int Precipitation = 0;
    // Lights kept off for now that play may switch on (a truck's headlights): while they are off
    // the renderer readies the shaders they will need, a few a frame, so switching them on does
    // not stall a frame on compiling. Lights that are on, or gone, are passed over.
    std::vector<Ref<Light>> StandbyLights;
    // Frames a second the window may drop to while nobody touches anything, for a scene whose
    // motion stays smooth at that rate (the menu's slow camera); 0: the full rate always. Any
    // input brings the full rate back at once.
    int CalmFrameRate = 0;
};

// A quality level chosen for this run from outside the game (the command line, a benchmark): it
// holds over the player's saved setting, in the menu and at the engine's start, until the player
// picks one in the settings. A service of the world that outlives the scenes' RenderSettings.
struct QualityOverride {
    int Level = -1; // 0 low, 1 medium, 2 high; -1: the saved setting rules
};

} // namespace engine
