#include "app/GameApp.h"

#include "scenes/GameScenes.h"

#include "platform/ads/ScriptedAdNetworkPump.h"
#include "platform/engine/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"

#include <cstdlib>

namespace app {
namespace {

// The ad network the options ask for: the one handed in, else the preset of the mode.
std::shared_ptr<engine::ScriptedAdNetwork> MakeAdNetwork(const GameOptions& options) {
    if (options.AdNetwork) return options.AdNetwork;
    std::string mode = options.AdsMode;
    if (mode.empty()) {
        const char* setting = std::getenv("CARGO_TRUCK_ADS");
        mode = setting ? setting : "normal";
    }
    std::optional<engine::AdsMode> parsed = engine::ParseAdsMode(mode);
    if (!parsed)
        engine::Log::Warning("ads mode '" + mode + "' is not normal, nofill, flaky or off: using normal");
    return std::make_shared<engine::ScriptedAdNetwork>(
        engine::AdNetworkSettings::ForMode(parsed.value_or(engine::AdsMode::Normal), !options.Headless));
}

} // namespace

GameApp::GameApp(GameOptions options) : Opts(std::move(options)) {
    World.Rng.Seed(Opts.Seed);
    std::shared_ptr<engine::PreferenceStore> prefs = Opts.Preferences;
    if (!prefs) prefs = std::make_shared<engine::MemoryPreferenceStore>();
    World.Provide<engine::PreferenceStore>(prefs);
    engine::InstallScriptedAdNetwork(World, MakeAdNetwork(Opts));
    scenes::RegisterGameScenes(World);
}

GameApp::~GameApp() {
    Shutdown();
}

void GameApp::Start() {
    World.LoadSceneNow(Opts.StartScene.empty() ? scenes::FirstScene : Opts.StartScene);
}

bool GameApp::QuitRequested() const {
    return false;
}

void GameApp::Shutdown() {
    if (ShutDown) return;
    ShutDown = true;
    if (auto* prefs = World.FindService<engine::PreferenceStore>()) prefs->Save();
}

} // namespace app
