#include "scenes/GameScenes.h"

#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"

#include "platform/engine/World.h"

namespace scenes {

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene("Loading", BuildLoadingScene);
    world.RegisterScene("MainMenu", BuildMainMenuScene);
}

} // namespace scenes
