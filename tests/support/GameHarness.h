#pragma once
// Boots the whole game headless on a simulated clock, for tests that play it as a player does:
// advance frames or seconds, find objects, press buttons by their object's name, read texts.

#include "app/GameApp.h"
#include "platform/app/RecordingAppServices.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/prefs/MemoryPreferenceStore.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class UiSystem;
}

namespace testsupport {

struct HarnessOptions {
    // The saved game; share one between two harnesses to play a restart.
    std::shared_ptr<engine::MemoryPreferenceStore> Preferences =
        std::make_shared<engine::MemoryPreferenceStore>();
    // A saved game of another kind (a real file) in place of Preferences, which then goes unused.
    std::shared_ptr<engine::PreferenceStore> SavedGame;
    // The stand-in ad network, scripted by the test; by default it fills at once and its ads
    // close at once.
    std::shared_ptr<engine::ScriptedAdNetwork> AdNetwork = std::make_shared<engine::ScriptedAdNetwork>();
    // The stand-in HTTP client; nothing is scripted, so every request fails at the next frame.
    std::shared_ptr<engine::ScriptedHttpClient> Http = std::make_shared<engine::ScriptedHttpClient>(nullptr);
    std::string CrossPromoHost; // the cross-promotion server; empty: the bundled feed's address
    std::string StartScene;     // empty: the game's first scene
    std::uint32_t Seed = 12345;
    int Quality = -1; // graphics quality for the run over the saved setting, as --quality gives it
    float FrameSeconds = 1.0f / 60.0f;
    std::string RecordPath;                  // records the first level's drive here, on shutdown
    std::optional<game::DrivingTape> Replay; // plays this recorded drive back
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();

    engine::World& World() { return Game->GetWorld(); }
    engine::MemoryPreferenceStore& Prefs() { return *Options.Preferences; }
    engine::ScriptedAdNetwork& AdNetwork() { return *Options.AdNetwork; }
    engine::ScriptedHttpClient& Http() { return *Options.Http; }
    app::GameApp& App() { return *Game; }
    // The headless sound output: what was played, at what volume.
    engine::NullAudioBackend& Audio();
    // The headless app services: the links the game opened.
    engine::RecordingAppServices& AppServices();

    void AdvanceFrames(int frames);
    // Runs frames until this much real (simulated) time has passed.
    void AdvanceSeconds(float seconds);
    // Runs frames until the condition holds or the time runs out; returns whether it held.
    bool AdvanceUntil(const std::function<bool()>& condition, float maxSeconds);

    // An active object by name, or nullptr.
    engine::GameObject* Find(const std::string& name) const;
    // Any object by name, active or not, or nullptr.
    engine::GameObject* FindAny(const std::string& name) const;
    bool IsActive(const std::string& name) const;
    template <class T> T* FindComponent() const { return Game->GetWorld().FindObjectOfType<T>(true); }

    // --- The UI, as a player uses it ---------------------------------------------------------
    // Clicks the Button of the active object with this name. Fails the test, and returns
    // false, when the object is missing or inactive, has no enabled Button, or the button is
    // not interactable.
    bool Press(const std::string& name);
    // The string of the Text on the object with this name (the active one first, else any),
    // or of the first Text below it; fails the test when there is none.
    std::string TextOf(const std::string& name) const;
    // Whether the Button on the object with this name is interactable; fails when there is none.
    bool IsInteractable(const std::string& name) const;
    // The fill amount of the Image on the object with this name; fails when there is none.
    float FillOf(const std::string& name) const;
    // Down and up at a screen point (pixels from the lower-left corner), through the UI's hit
    // testing, as a finger does; returns whether a raycast target was under it.
    bool Tap(float screenX, float screenY);
    engine::UiSystem& Ui();

    // Ends this run as a normal exit does (the store is saved).
    void Quit();

private:
    HarnessOptions Options;
    std::unique_ptr<app::GameApp> Game;
};

} // namespace testsupport
