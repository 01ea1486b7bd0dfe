#include "app/GameApp.h"

#include "ads/CPServer.h"
#include "app/DataDirectory.h"
#include "scenes/GameScenes.h"

#include "platform/ads/AdOverlay.h"
#include "platform/ads/ScriptedAdNetworkPump.h"
#include "platform/app/RecordingAppServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/backends/bullet/PhysicsWorld.h"
#include "platform/backends/curl/CurlHttpClient.h"
#include "platform/backends/desktop/DesktopAppServices.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "platform/data/AssetFiles.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueueSystem.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicles/DrivingInput.h"
#include "platform/vehicles/MobileInput.h"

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

// The store handed in by a test, else the saved game in the data directory.
std::shared_ptr<engine::PreferenceStore> MakePreferences(const GameOptions& options) {
    if (options.Preferences) return options.Preferences;
    std::filesystem::path directory = ResolveDataDirectory(options.DataDirectory);
    if (directory.empty()) {
        engine::Log::Warning("no data directory (set HOME or CARGO_TRUCK_DATA_DIR); settings and progress "
                             "are kept for this run only");
        return std::make_shared<engine::MemoryPreferenceStore>();
    }
    return engine::SqlitePreferenceStore::Open(directory / PreferenceFileName);
}

std::shared_ptr<engine::AppServices> MakeAppServices(const GameOptions& options) {
    if (options.Headless) return std::make_shared<engine::RecordingAppServices>(options.ApplicationId);
    // The program that opens links: the desktop's own, unless a test build records them instead.
    const char* opener = std::getenv("CARGO_TRUCK_LINK_OPENER");
    return std::make_shared<engine::DesktopAppServices>(options.ApplicationId,
                                                        opener && *opener ? opener : "xdg-open");
}

// Where the bundled cross-promotion feed and its pictures are: $CARGO_TRUCK_CP_DIR, else the
// installed copy in the game's data, else the build's own copy.
std::string CrossPromoDirectory() {
    const char* setting = std::getenv("CARGO_TRUCK_CP_DIR");
    if (setting && *setting) return setting;
    const std::string installed = engine::AssetFiles::ShippedPath("crosspromo");
    std::error_code error;
    if (std::filesystem::is_regular_file(installed + "/" + std::string(game::CP_OFFLINE_FEED_FILE), error))
        return installed;
    return CARGO_CP_DIR;
}

game::CPServer MakeCrossPromoServer(const GameOptions& options) {
    std::string host = options.CrossPromoHost;
    if (host.empty()) {
        const char* setting = std::getenv("CARGO_TRUCK_CP_HOST");
        host = setting ? setting : "";
    }
    return {host, "file://" + CrossPromoDirectory() + "/" + std::string(game::CP_OFFLINE_FEED_FILE)};
}

// The client handed in by a test, else libcurl; file:// reaches only the bundled feed.
std::shared_ptr<engine::HttpClient> MakeHttpClient(const GameOptions& options, engine::World& world) {
    if (options.Http) return options.Http;
    engine::HttpClientSettings settings;
    settings.FileRoot = CrossPromoDirectory();
    return std::make_shared<engine::CurlHttpClient>(engine::InstallMainThreadQueue(world), settings);
}

} // namespace

GameApp::GameApp(GameOptions options) : Opts(std::move(options)) {
    engine::Log::Info("game data in " + engine::AssetFiles::Directory());
    World.Rng.Seed(Opts.Seed);
    World.Provide<engine::PreferenceStore>(MakePreferences(Opts));
    World.Provide<engine::AppServices>(MakeAppServices(Opts));
    // Without a sound device, voices run on the world's real clock.
    std::unique_ptr<engine::AudioBackend> sound = Opts.AudioOutput ? Opts.AudioOutput() : nullptr;
    if (!sound) sound = std::make_unique<engine::NullAudioBackend>([this] { return World.Time.RealNow; });
    engine::AudioSystem::Install(World, std::move(sound));
    engine::TweenSystem::Install(World);
    engine::UiSystem::Install(World);
    engine::PhysicsWorld::Install(World);
    World.Provide(std::make_shared<engine::DrivingInput>());
    World.Provide(std::make_shared<engine::MobileInput>());
    World.Provide(std::make_shared<engine::SpriteLibrary>());
    // The stand-in ad network, and its ads drawn over the game.
    std::shared_ptr<engine::ScriptedAdNetwork> ads = MakeAdNetwork(Opts);
    engine::InstallScriptedAdNetwork(World, ads);
    engine::AdOverlay::Install(World, ads);
    World.Provide(MakeHttpClient(Opts, World));
    World.Provide(std::make_shared<game::CPServer>(MakeCrossPromoServer(Opts)));
    scenes::RegisterGameScenes(World);
}

GameApp::~GameApp() {
    Shutdown();
}

bool GameApp::Start() {
    const std::string scene = Opts.StartScene.empty() ? scenes::FirstScene : Opts.StartScene;
    if (!World.HasScene(scene)) {
        std::string names;
        for (const std::string& name : World.SceneNames())
            names += (names.empty() ? "" : ", ") + name;
        engine::Log::Error("there is no scene '" + scene + "'; the scenes are: " + names);
        return false;
    }
    World.LoadSceneNow(scene);
    return true;
}

bool GameApp::QuitRequested() const {
    const auto* services = World.FindService<engine::AppServices>();
    return services && services->QuitRequested();
}

void GameApp::Shutdown() {
    if (ShutDown) return;
    ShutDown = true;
    if (auto* prefs = World.FindService<engine::PreferenceStore>()) prefs->Save();
}

} // namespace app
