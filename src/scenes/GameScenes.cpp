/*
 * Ties each scene name to the function that builds that scene, so the world can build it when
 * asked by name; the builders are handed over here, not called.
 */
#include "scenes/GameScenes.h"

#include "core/SceneNames.h"
#include "scenes/CrossPromoScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/TestTrackScene.h"

#include "platform/engine/World.h"

namespace scenes {

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene(game::SceneNames::Loading, BuildLoadingScene);
    world.RegisterScene(game::SceneNames::MainMenu, BuildMainMenuScene);
    world.RegisterScene(game::SceneNames::GamePlay, BuildGamePlayScene);
    // The two development scenes take their names from constants outside SceneNames.
    world.RegisterScene(TestTrackSceneName, BuildTestTrackScene);
    world.RegisterScene(CrossPromoSceneName, BuildCrossPromoScene);
}

} // namespace scenes
