/*
 * Puts the LoadingGame controller on the loaded scene's canvas and fills its references by object
 * name, so a name changed in the scene description must change here too.
 */
#include "scenes/LoadingSceneScreen.h"

#include "frontend/LoadingGame.h"

#include "platform/scene/SceneObjects.h"

namespace scenes {

using game::LoadingGame;

void AddLoadingScreen(const engine::SceneObjects& scene) {
    auto& screen = scene.Object("LoadingCanvas").AddComponent<LoadingGame>();
    screen.Logo = &scene.Object("Logo");
    screen.LoadingPanel = &scene.Object("LoadingPanel");
    screen.PrivacyPanel = &scene.Object("PrivacyPanel");
    screen.LoadingFillBar = &scene.Get<engine::Image>("LoadingFillBar");
    screen.LoadingBarText = &scene.Get<engine::Text>("LoadingBarText");
    // Both handlers are methods of the controller, so it has to exist before the buttons are
    // bound.
    scene.BindButtons(screen, {
                                  {"PrivacyPolicyButton", &LoadingGame::OnPrivacyPolicyButtonClick},
                                  {"PrivacyAcceptButton", &LoadingGame::OnPrivacyPolicyAcceptButtonClick},
                              });
}

} // namespace scenes
