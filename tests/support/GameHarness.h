#pragma once
// Boots the whole game headless on a simulated clock, for tests that play it as a player does:
// advance frames or seconds, find objects, press buttons by their object's name, read texts.

#include "app/GameApp.h"
#include "platform/app/RecordingAppServices.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/prefs/MemoryPreferenceStore.h"

#include <memory>
#include <optional>
#include <string>

namespace testsupport {

struct HarnessOptions {
    // The saved game; share one between two harnesses to play a restart.
    std::shared_ptr<engine::MemoryPreferenceStore> Preferences = std::make_shared<engine::MemoryPreferenceStore>();
    std::string StartScene;  // empty: the game's first scene
    std::uint32_t Seed = 12345;
    float FrameSeconds = 1.0f / 60.0f;
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();

    engine::World& World() { return Game->GetWorld(); }
    engine::MemoryPreferenceStore& Prefs() { return *Options.Preferences; }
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

    // Ends this run as a normal exit does (the store is saved).
    void Quit();

private:
    HarnessOptions Options;
    std::unique_ptr<app::GameApp> Game;
};

} // namespace testsupport
