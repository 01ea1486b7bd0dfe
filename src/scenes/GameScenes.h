#pragma once
// Registers every scene of the game with the world: "Loading" (the first), "MainMenu",
// "GamePlay", and the development test track.

namespace engine {
class World;
}

namespace scenes {

// The first scene the game loads.
inline constexpr const char* FirstScene = "Loading";

void RegisterGameScenes(engine::World& world);

} // namespace scenes
