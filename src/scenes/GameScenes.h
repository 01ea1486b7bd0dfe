#pragma once
// Registers the scenes built so far with the world: "Loading" (the first) and the placeholder
// "MainMenu", and two for development: the test track and the cross-promotion placements.

#include "core/SceneNames.h"

namespace engine {
class World;
}

namespace scenes {

// The first scene the game loads.
inline constexpr const char* FirstScene = game::SceneNames::Loading;

void RegisterGameScenes(engine::World& world);

} // namespace scenes
