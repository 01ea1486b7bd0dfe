/*
 * Builds and starts a headless game from the given options, then drives it frame by frame on the
 * caller's thread. The three Advance methods are what move the game's clock after the start, so a
 * press or tap whose effect takes time needs one of them before the result is looked at. UI
 * helpers find objects by name in the game's world; those that read or press report a missing
 * object or component as a test failure and return a neutral value.
 */
#include "GameHarness.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/MainThreadQueueSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testsupport {

GameHarness::GameHarness(HarnessOptions options) : Options(std::move(options)) {
    app::GameOptions game;
    game.Headless = true;
    game.StartScene = Options.StartScene;
    game.Seed = Options.Seed;
    game.Quality = Options.Quality;
    // When SavedGame is set the game reads and writes that store, while Prefs() still returns the
    // unused memory one.
    game.Preferences = Options.SavedGame ? Options.SavedGame : Options.Preferences;
    game.AdNetwork = Options.AdNetwork;
    game.Http = Options.Http;
    game.RecordPath = Options.RecordPath;
    game.Replay = Options.Replay;
    game.CrossPromoHost = Options.CrossPromoHost;
    Game = std::make_unique<app::GameApp>(game);
    // The queue belongs to the world, which exists only once the GameApp is built, while the
    // client came earlier with the options. It is handed over before Start, so requests made
    // during the start already have it.
    Options.Http->SetQueue(engine::InstallMainThreadQueue(Game->GetWorld()));
    Game->Start();
}

GameHarness::~GameHarness() = default;

void GameHarness::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Game->Frame(Options.FrameSeconds);
}

void GameHarness::AdvanceSeconds(float seconds) {
    // The small slack absorbs rounding in the summed frame times. Without it, one second at 1/60
    // could end a hair short after 60 frames and run a 61st. Zero or negative seconds run no
    // frame.
    double end = World().Time.RealNow + seconds - 1e-6;
    while (World().Time.RealNow < end)
        Game->Frame(Options.FrameSeconds);
}

bool GameHarness::AdvanceUntil(const std::function<bool()>& condition, float maxSeconds) {
    double end = World().Time.RealNow + maxSeconds;
    // The condition is tested before the clock, so one that already holds runs no frame, and one
    // that comes true in the last frame still counts. With maxSeconds 0 it is tested once.
    while (!condition()) {
        if (World().Time.RealNow >= end) return false;
        Game->Frame(Options.FrameSeconds);
    }
    return true;
}

engine::GameObject* GameHarness::Find(const std::string& name) const {
    return Game->GetWorld().Find(name);
}

engine::GameObject* GameHarness::FindAny(const std::string& name) const {
    return Game->GetWorld().FindIncludingInactive(name);
}

bool GameHarness::IsActive(const std::string& name) const {
    return Find(name) != nullptr;
}

engine::NullAudioBackend& GameHarness::Audio() {
    // The reference must be to the null backend for its records to be readable; the cast turns any
    // other backend into the assertion below.
    auto* backend =
        dynamic_cast<engine::NullAudioBackend*>(&World().Service<engine::AudioSystem>().Backend());
    ENGINE_ASSERT(backend != nullptr, "the headless game plays on the null audio backend");
    return *backend;
}

engine::RecordingAppServices& GameHarness::AppServices() {
    auto* services = dynamic_cast<engine::RecordingAppServices*>(&World().Service<engine::AppServices>());
    ENGINE_ASSERT(services != nullptr, "the headless game records the links it opens");
    return *services;
}

// --- UI -------------------------------------------------------------------------------------------

namespace {
// The active object of that name first, else an inactive one: labels are read either way.
engine::GameObject* FindForReading(const engine::World& world, const std::string& name) {
    engine::GameObject* object = world.Find(name);
    return object ? object : world.FindIncludingInactive(name);
}

// ADD_FAILURE marks the test as failed but doesn't leave it, so each caller still has to return
// something. The call and the object's name are in the message because the reported source
// position is this line for all of them.
void Fail(const char* call, const std::string& name, const char* why) {
    ADD_FAILURE() << call << "(\"" << name << "\"): " << why;
}
} // namespace

bool GameHarness::Press(const std::string& name) {
    engine::GameObject* object = Find(name);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    // The order matters: each test relies on the pointer proved by the one before, and the first
    // reason that applies is the one reported. A false from Click itself is passed on without a
    // failure.
    if (!object)
        Fail("Press", name,
             FindAny(name) ? "the object is inactive (it or a parent is deactivated)"
                           : "no object has that name");
    else if (!button)
        Fail("Press", name, "the object has no Button");
    else if (!button->IsEnabled())
        Fail("Press", name, "its Button is disabled");
    else if (!button->IsInteractable())
        Fail("Press", name, "the button is not interactable");
    else if (!button->IsReady())
        Fail("Press", name, "its screen is not ready for presses yet");
    else
        return button->Click();
    return false;
}

std::string GameHarness::TextOf(const std::string& name) const {
    engine::GameObject* object = FindForReading(Game->GetWorld(), name);
    engine::Text* text = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (text) return text->GetText();
    // The empty string returned next could also be a real label; the recorded failure tells the
    // two apart.
    Fail("TextOf", name, object ? "no Text on or below the object" : "no object has that name");
    return {};
}

bool GameHarness::IsInteractable(const std::string& name) const {
    engine::GameObject* object = FindForReading(Game->GetWorld(), name);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (button) return button->IsInteractable();
    Fail("IsInteractable", name, object ? "the object has no Button" : "no object has that name");
    return false;
}

float GameHarness::FillOf(const std::string& name) const {
    engine::GameObject* object = FindForReading(Game->GetWorld(), name);
    auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    if (image) return image->FillAmount();
    Fail("FillOf", name, object ? "the object has no Image" : "no object has that name");
    return 0;
}

bool GameHarness::Tap(float screenX, float screenY) {
    return Ui().Tap({screenX, screenY});
}

engine::UiSystem& GameHarness::Ui() {
    return Game->GetWorld().Service<engine::UiSystem>();
}

void GameHarness::Quit() {
    // The GameApp object stays in place after its shutdown and is freed with the harness.
    Game->Shutdown();
}

} // namespace testsupport
