#pragma once
// The game program's core, shared by the desktop game and the headless runner: makes the world,
// provides the platform services the options ask for, registers the scenes and loads the first.

#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PreferenceStore.h"
#include "replay/DrivingTape.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace app {

class DataFolderLock;

struct GameOptions {
    bool Headless = true;
    std::string DataDirectory; // empty: the XDG data directory of the game
    std::string StartScene;    // empty: the first scene of the game
    std::uint32_t Seed = 12345;
    std::string ApplicationId = "com.example.cargotruck"; // the package name store links use
    // The stand-in ad network's behaviour: "normal", "nofill", "flaky" or "off"; empty takes
    // the CARGO_TRUCK_ADS environment setting, else "normal".
    std::string AdsMode;
    // The host of the maker's cross-promotion server; empty takes the CARGO_TRUCK_CP_HOST
    // environment setting, else the game reads its bundled offline feed.
    std::string CrossPromoHost;
    // Where the drive of the first level played is recorded, written on exit; empty: none.
    std::string RecordPath;
    // A recorded drive to play back: the game goes to the menu, enters the recorded level and
    // plays the tape's frames; the saved game is left alone (a fresh one in memory is used).
    std::optional<game::DrivingTape> Replay;
    // Graphics quality for this run over the saved setting (0 to 2); -1: the saved setting.
    int Quality = -1;
    // Services handed in by tests in place of the ones the options would make.
    std::shared_ptr<engine::PreferenceStore> Preferences;
    std::shared_ptr<engine::ScriptedAdNetwork> AdNetwork;
    std::shared_ptr<engine::HttpClient> Http;
    // Opens the sound output (the desktop's device), on a thread of its own while the game starts;
    // until it returns, and for good when it is unset or returns nullptr, a silent one plays.
    std::function<std::unique_ptr<engine::AudioBackend>()> AudioOutput;
};

class GameApp {
public:
    explicit GameApp(GameOptions options);
    ~GameApp();

    engine::World& GetWorld() { return World; }
    const engine::World& GetWorld() const { return World; }
    const GameOptions& Options() const { return Opts; }
    // Loads the start scene; call once before the first frame. False, with an error, when no
    // scene has the name the options ask for (the error lists the scenes), or when another
    // running game holds the data folder.
    bool Start();
    // Runs one frame of the given real length; while a recorded drive plays, of its length.
    void Frame(float seconds);
    // Playing back: true once every recorded frame has run (or the tape was refused); the hashes
    // then say whether the drive ended where it did when recorded.
    bool ReplayFinished() const;
    bool ReplayStarted() const;
    std::string RecordedHash() const;
    std::string StateHash() const;
    // True once the game asked to quit (through its app services).
    bool QuitRequested() const;
    // Saves what must survive the process (the preference store) on a normal exit; true when
    // the saved game holds everything of this run.
    bool Shutdown();
    // True when every change to the saved game is stored.
    bool GameSaved() const;
    // What a stop message says of the save: "the game is saved" or why it is not.
    std::string SaveOutcome() const;

private:
    std::shared_ptr<engine::PreferenceStore> OpenPreferences();
    void FollowTape();
    // A save that failed (storage busy or full) is tried again on a later frame, never waited for.
    void RetryFailedSave();

    GameOptions Opts;
    std::unique_ptr<DataFolderLock> FolderLock; // held while this game runs on its data folder
    std::string Refusal;                        // why Start() refuses, or empty
    bool TapeLevelRequested = false;
    bool ReplayRefused = false; // the tape names a level this game does not have
    engine::World World;
    bool ShutDown = false;
    double LastSaveTry = 0; // real seconds
};

} // namespace app
