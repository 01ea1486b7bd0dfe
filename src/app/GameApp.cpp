#include "app/GameApp.h"

#include "scenes/GameScenes.h"

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

namespace app {

GameApp::GameApp(GameOptions options) : Opts(std::move(options)) {
    World.Rng.Seed(Opts.Seed);
    std::shared_ptr<engine::PreferenceStore> prefs = Opts.Preferences;
    if (!prefs) prefs = std::make_shared<engine::MemoryPreferenceStore>();
    World.Provide<engine::PreferenceStore>(prefs);
    engine::TweenSystem::Install(World);
    engine::UiSystem::Install(World);
    scenes::RegisterGameScenes(World);
}

GameApp::~GameApp() { Shutdown(); }

void GameApp::Start() {
    World.LoadSceneNow(Opts.StartScene.empty() ? scenes::FirstScene : Opts.StartScene);
}

bool GameApp::QuitRequested() const { return false; }

void GameApp::Shutdown() {
    if (ShutDown) return;
    ShutDown = true;
    if (auto* prefs = World.FindService<engine::PreferenceStore>()) prefs->Save();
}

} // namespace app
