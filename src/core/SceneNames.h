#pragma once
// The names the game's scenes are registered and loaded by.

namespace game {

struct SceneNames {
    static constexpr const char* Loading = "Loading"; // the first scene: services, consent, loading bar
    static constexpr const char* MainMenu = "MainMenu";
    static constexpr const char* GamePlay = "GamePlay"; // the level scene
};

} // namespace game
