#include "app/GameApp.h"

#include "ads/CPServer.h"
#include "app/DataDirectory.h"
#include "app/DataFolderLock.h"
#include "app/DriveTapes.h"
#include "core/SceneNames.h"
#include "scenes/GameScenes.h"

#include "platform/ads/AdOverlay.h"
#include "platform/ads/ScriptedAdNetworkPump.h"
#include "platform/app/RecordingAppServices.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/DeferredAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/backends/bullet/PhysicsWorld.h"
#if defined(__EMSCRIPTEN__)
#include "platform/backends/browser/BrowserAppServices.h"
#include "platform/backends/browser/BrowserPreferenceStore.h"
#include "platform/backends/browser/FetchHttpClient.h"
#else
#include "platform/backends/curl/CurlHttpClient.h"
#include "platform/backends/desktop/DesktopAppServices.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#endif
#include "platform/data/AssetFiles.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueueSystem.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiSystem.h"
#include "replay/DrivingRecorder.h"
#include "replay/StateHash.h"
#include "vehicles/DrivingInput.h"
#include "vehicles/LookInput.h"
#include "vehicles/MobileInput.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace app {
namespace {

constexpr double SaveRetrySeconds = 1; // real time between tries of a failed save
constexpr int ExitSaveTries = 5;       // a save held elsewhere gets this many tries at exit
constexpr auto ExitSaveWait = std::chrono::milliseconds(100);

// The ads mode the options ask for, else the CARGO_TRUCK_ADS setting, else normal.
engine::AdsMode ResolveAdsMode(const GameOptions& options, bool warn) {
    std::string mode = options.AdsMode;
    if (mode.empty()) {
        const char* setting = std::getenv("CARGO_TRUCK_ADS");
        mode = setting ? setting : "normal";
    }
    std::optional<engine::AdsMode> parsed = engine::ParseAdsMode(mode);
    if (!parsed && warn)
        engine::Log::Warning("ads mode '" + mode + "' is not normal, nofill, flaky or off: using normal");
    return parsed.value_or(engine::AdsMode::Normal);
}

// The ad network the options ask for: the one handed in, else the preset of the mode.
std::shared_ptr<engine::ScriptedAdNetwork> MakeAdNetwork(const GameOptions& options) {
    if (options.AdNetwork) return options.AdNetwork;
    // A replay is watched, not played: its ads close by themselves, as in the headless game.
    bool interactive = !options.Headless && !options.Replay;
    return std::make_shared<engine::ScriptedAdNetwork>(
        engine::AdNetworkSettings::ForMode(ResolveAdsMode(options, true), interactive));
}

std::shared_ptr<engine::AppServices> MakeAppServices(const GameOptions& options,
                                                     [[maybe_unused]] engine::World& world) {
    if (options.Headless) return std::make_shared<engine::RecordingAppServices>(options.ApplicationId);
#if defined(__EMSCRIPTEN__)
    // A new tab for a link; the page's answers reach the game through the main-thread queue.
    return std::make_shared<engine::BrowserAppServices>(options.ApplicationId,
                                                        engine::InstallMainThreadQueue(world));
#else
    // The program that opens links: the desktop's own, unless a test build records them instead.
    const char* opener = std::getenv("CARGO_TRUCK_LINK_OPENER");
    return std::make_shared<engine::DesktopAppServices>(options.ApplicationId,
                                                        opener && *opener ? opener : "xdg-open");
#endif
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

// The maker's server when its host is set, else the bundled feed; with ads off, no feed at all.
game::CPServer MakeCrossPromoServer(const GameOptions& options) {
    if (!options.AdNetwork && ResolveAdsMode(options, false) == engine::AdsMode::Off) return {};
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
#if defined(__EMSCRIPTEN__)
    return std::make_shared<engine::FetchHttpClient>(engine::InstallMainThreadQueue(world), settings);
#else
    return std::make_shared<engine::CurlHttpClient>(engine::InstallMainThreadQueue(world), settings);
#endif
}

// The scenes of the game reached from the first one; development scenes stand alone.
bool NeedsFirstScene(const std::string& scene) {
    return scene == game::SceneNames::MainMenu || scene == game::SceneNames::GamePlay;
}

} // namespace

GameApp::GameApp(GameOptions options) : Opts(std::move(options)) {
#if defined(__EMSCRIPTEN__)
    engine::AudioClip::MakeRecipesOnWorkerThread(false); // the browser build has no threads
#endif
    engine::Log::Info("game data in " + engine::AssetFiles::Directory());
    World.Rng.Seed(Opts.Seed);
    World.Provide<engine::PreferenceStore>(OpenPreferences());
    World.Provide<engine::AppServices>(MakeAppServices(Opts, World));
    // Without a sound device, voices run on the world's real clock; the device opens on a thread
    // of its own, off the path to the first frame.
    std::unique_ptr<engine::AudioBackend> sound =
        std::make_unique<engine::NullAudioBackend>([this] { return World.Time.RealNow; });
#if defined(__EMSCRIPTEN__)
    // The page has no threads: its sound device (the browser's, quick to open) opens at once.
    if (Opts.AudioOutput)
        if (std::unique_ptr<engine::AudioBackend> device = Opts.AudioOutput()) sound = std::move(device);
#else
    if (Opts.AudioOutput)
        sound = std::make_unique<engine::DeferredAudioBackend>(Opts.AudioOutput, std::move(sound));
#endif
    engine::AudioSystem::Install(World, std::move(sound));
    engine::TweenSystem::Install(World);
    engine::UiSystem::Install(World);
    engine::PhysicsWorld::Install(World);
    World.Provide(std::make_shared<game::DrivingInput>());
    World.Provide(std::make_shared<game::LookInput>());
    World.Provide(std::make_shared<game::MobileInput>());
    World.Provide(std::make_shared<engine::SpriteLibrary>());
    if (Opts.Quality >= 0)
        World.Provide(std::make_shared<engine::QualityOverride>(
            engine::QualityOverride{std::clamp(Opts.Quality, 0, 2)}));
    // The stand-in ad network, and its ads drawn over the game.
    std::shared_ptr<engine::ScriptedAdNetwork> ads = MakeAdNetwork(Opts);
    if (Opts.Replay || !Opts.RecordPath.empty()) ads->Settings.CoversTheGame = false;
    engine::InstallScriptedAdNetwork(World, ads);
    engine::AdOverlay::Install(World, ads);
    World.Provide(MakeHttpClient(Opts, World));
    World.Provide(std::make_shared<game::CPServer>(MakeCrossPromoServer(Opts)));
    scenes::RegisterGameScenes(World);
    if (Opts.Replay)
        game::DrivingRecorder::Install(World, game::DrivingRecorder::Mode::Play);
    else if (!Opts.RecordPath.empty())
        game::DrivingRecorder::Install(World, game::DrivingRecorder::Mode::Record);
}

GameApp::~GameApp() {
    Shutdown();
}

// The store handed in by a test, else the saved game in the data directory, which this run
// locks for itself; while another running game holds it, a store in memory only, and Start()
// refuses to run.
std::shared_ptr<engine::PreferenceStore> GameApp::OpenPreferences() {
    if (Opts.Preferences) return Opts.Preferences;
    if (Opts.Replay) {
        // A replay must not touch the player's saved game; it starts as the recording did.
        auto fresh = std::make_shared<engine::MemoryPreferenceStore>();
        fresh->SetString("IsPrivacyPolicyAccepted", "Yes");
        return fresh;
    }
#if defined(__EMSCRIPTEN__)
    return engine::BrowserPreferenceStore::Open(); // the page's IndexedDB
#else
    std::filesystem::path directory = ResolveDataDirectory(Opts.DataDirectory);
    if (directory.empty()) {
        engine::Log::Warning("no data directory (set HOME or CARGO_TRUCK_DATA_DIR); settings and progress "
                             "are kept for this run only");
        return std::make_shared<engine::MemoryPreferenceStore>();
    }
    std::string holder;
    if (DataFolderLock::Take(directory, FolderLock, holder) == DataFolderLock::Result::HeldElsewhere) {
        Refusal = "the game is already running with the saved game in " + directory.string() +
                  (holder.empty() ? "" : " (process " + holder + ")") +
                  "; close it first, or give this one another --data-dir";
        return std::make_shared<engine::MemoryPreferenceStore>();
    }
    return engine::SqlitePreferenceStore::Open(directory / PreferenceFileName);
#endif
}

bool GameApp::Start() {
    if (!Refusal.empty()) {
        engine::Log::Error(Refusal);
        return false;
    }
    const std::string scene = Opts.StartScene.empty() ? scenes::FirstScene : Opts.StartScene;
    if (!World.HasScene(scene)) {
        std::string names;
        for (const std::string& name : World.SceneNames())
            names += (names.empty() ? "" : ", ") + name;
        engine::Log::Error("there is no scene '" + scene + "'; the scenes are: " + names);
        return false;
    }
    if (NeedsFirstScene(scene)) {
        // The game's later scenes stand on what the first one makes (the game manager, the sound
        // and ads managers, which survive the load): make it and let it wake for one frame.
        World.LoadSceneNow(scenes::FirstScene);
        World.Tick(0);
    }
    World.LoadSceneNow(scene);
    if (game::DrivingRecorder::Find(World)) FollowTape();
    return true;
}

void GameApp::Frame(float seconds) {
    game::DrivingRecorder* recorder = game::DrivingRecorder::Find(World);
    if (recorder && recorder->GetMode() == game::DrivingRecorder::Mode::Play && recorder->HasBegun())
        seconds = recorder->NextFrame();
    if (seconds > 0) World.Tick(seconds);
    if (recorder) FollowTape();
    RetryFailedSave();
}

void GameApp::RetryFailedSave() {
    auto* prefs = World.FindService<engine::PreferenceStore>();
    if (!prefs || !prefs->SaveFailed() || World.Time.RealNow - LastSaveTry < SaveRetrySeconds) return;
    LastSaveTry = World.Time.RealNow;
    prefs->Save();
}

// The tape begins once the level scene is built, before its first frame: in the same state of
// the scene whether recording or playing. Playing, the game is taken there from the menu.
void GameApp::FollowTape() {
    game::DrivingRecorder& recorder = *game::DrivingRecorder::Find(World);
    if (recorder.HasBegun()) return;
    const std::string& scene = World.ActiveSceneName();
    if (recorder.GetMode() == game::DrivingRecorder::Mode::Play && scene == game::SceneNames::MainMenu &&
        !TapeLevelRequested) {
        TapeLevelRequested = true;
        std::string error;
        if (!DriveTapes::ChooseLevel(*Opts.Replay, error)) {
            engine::Log::Error(error + ": it cannot be played back");
            ReplayRefused = true;
            return;
        }
        World.LoadScene(game::SceneNames::GamePlay);
    }
    if (scene != game::SceneNames::GamePlay) return;
    if (recorder.GetMode() == game::DrivingRecorder::Mode::Play)
        recorder.Begin(*Opts.Replay);
    else
        recorder.Begin(Opts.Seed, DriveTapes::LevelChoices());
}

bool GameApp::ReplayFinished() const {
    const game::DrivingRecorder* recorder = game::DrivingRecorder::Find(World);
    return ReplayRefused || (recorder && recorder->Finished());
}

bool GameApp::ReplayStarted() const {
    const game::DrivingRecorder* recorder = game::DrivingRecorder::Find(World);
    return Opts.Replay && recorder && recorder->HasBegun();
}

std::string GameApp::RecordedHash() const {
    return Opts.Replay ? Opts.Replay->EndHash : std::string();
}

std::string GameApp::StateHash() const {
    return game::StateHashText(World);
}

bool GameApp::QuitRequested() const {
    const auto* services = World.FindService<engine::AppServices>();
    return services && services->QuitRequested();
}

bool GameApp::Shutdown() {
    if (ShutDown) return GameSaved();
    ShutDown = true;
    const game::DrivingRecorder* recorder = game::DrivingRecorder::Find(World);
    if (recorder && recorder->GetMode() == game::DrivingRecorder::Mode::Record && recorder->HasBegun()) {
        std::string error;
        if (recorder->Finish().Write(Opts.RecordPath, error))
            engine::Log::Info("the drive is recorded in " + Opts.RecordPath);
        else
            engine::Log::Error(error + ": the drive is not recorded");
    }
    auto* prefs = World.FindService<engine::PreferenceStore>();
    if (!prefs) return true;
    // The program is ending: a short wait for a save held by another program costs no frame.
    for (int attempt = 0; !prefs->Save() && attempt + 1 < ExitSaveTries; ++attempt)
        std::this_thread::sleep_for(ExitSaveWait);
    return GameSaved();
}

bool GameApp::GameSaved() const {
    const auto* prefs = World.FindService<engine::PreferenceStore>();
    return !prefs || !prefs->HasUnsavedChanges();
}

std::string GameApp::SaveOutcome() const {
    if (GameSaved()) return "the game is saved";
    return "the game could NOT be saved (see the warnings above): this run's last changes are lost";
}

} // namespace app
