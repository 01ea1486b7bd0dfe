#include "scenes/GameScenes.h"

#include "scenes/CrossPromoScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/TestTrackScene.h"

#include "platform/engine/World.h"

namespace scenes {

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene("Loading", BuildLoadingScene);
    world.RegisterScene("MainMenu", BuildMainMenuScene);
    world.RegisterScene(TestTrackSceneName, BuildTestTrackScene);
    world.RegisterScene(CrossPromoSceneName, BuildCrossPromoScene);
}

} // namespace scenes
