#pragma once
// The renderer's demo scene in each of the four looks, with the level's effects on it: weather
// around the truck, a tyre splash, a gate that opens, headlights at night, a celebration burst.
// For looking at the effects and measuring them apart from the game's scenes.

namespace engine {
class World;
}

namespace app {

// The tag of the effects' objects (weather, splash, headlights, celebration, the minimap and its
// HUD), so a benchmark can switch them off and on.
inline constexpr const char* EffectsDemoTag = "DemoEffect";

// "EffectsDay", "EffectsSnow", "EffectsRain" and "EffectsNight".
void RegisterEffectsDemoScenes(engine::World& world);

} // namespace app
