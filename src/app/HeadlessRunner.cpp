#include "app/HeadlessRunner.h"

#include "app/CommandLine.h"
#include "app/StopSignals.h"

#if !defined(__EMSCRIPTEN__)
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#endif
#include "platform/engine/GameObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"

#include <csignal>
#include <cstdio>

namespace app {
namespace {
GameOptions WithoutWindow(GameOptions options) {
    options.Headless = true;
    return options;
}
} // namespace

HeadlessRunner::HeadlessRunner(GameOptions options, HeadlessSettings settings)
    : Game(WithoutWindow(std::move(options))), Settings(std::move(settings)) {
    if (Settings.Drive) Drive.emplace(*Settings.Drive);
    if (Settings.KillAtCommit > 0) KillAfterCommit(Settings.KillAtCommit);
}

// A kill at a commit boundary, as the kill tests need it: what the file holds then is all a
// player would find after a crash there.
void HeadlessRunner::KillAfterCommit(int commit) {
#if defined(__EMSCRIPTEN__)
    (void)commit; // the browser's store has no commit hook; the kill tests are the desktop's
#else
    auto* store =
        dynamic_cast<engine::SqlitePreferenceStore*>(Game.GetWorld().FindService<engine::PreferenceStore>());
    if (!store) return;
    store->AfterCommit = [commit, count = 0]() mutable {
        if (++count == commit) std::raise(SIGKILL);
    };
#endif
}

int HeadlessRunner::Run() {
    engine::World& world = Game.GetWorld();
    std::function<void(const std::string&)> before = world.OnSceneLoaded;
    world.OnSceneLoaded = [&world, before](const std::string& name) {
        if (before) before(name);
        std::printf("scene %s at %.2f s\n", name.c_str(), world.Time.RealNow);
        std::fflush(stdout);
    };
    if (!Game.Start()) return CommandLine::RefusedExitCode;
    const auto frame = static_cast<float>(1.0 / Settings.FramesPerSecond);
    while (KeepRunning()) {
        if (Drive) Drive->Step(Game);
        PressWhenReady();
        Game.Frame(frame);
    }
    if (Game.Shutdown()) { // the exit's save holds the last press and outcome
        if (Drive) Drive->ConfirmAtExit(Game);
        if (Unconfirmed) PressWhenReady();
    }
    if (int signal = StopSignals::Received()) {
        std::printf("stopped by %s at %.2f s; %s\n", StopSignals::Name(signal), world.Time.RealNow,
                    Game.SaveOutcome().c_str());
        std::fflush(stdout);
        return 0;
    }
    return Game.Options().Replay ? ReportReplay(Game) : 0;
}

bool HeadlessRunner::KeepRunning() const {
    if (Game.QuitRequested() || StopSignals::Received()) return false;
    // A replay ends with its tape; one that never reaches its level ends after the time asked for.
    if (Game.Options().Replay && Game.ReplayFinished()) return false;
    return Settings.Seconds <= 0 || Game.GetWorld().Time.RealNow < Settings.Seconds || Game.ReplayStarted();
}

int HeadlessRunner::ReportReplay(const GameApp& game) {
    std::string now = game.StateHash(), recorded = game.RecordedHash();
    bool same = game.ReplayFinished() && now == recorded;
    std::printf("replay %s: state hash %s, recorded %s\n",
                same ? "ended in the recorded state" : "went astray", now.c_str(), recorded.c_str());
    std::fflush(stdout);
    return same ? 0 : 1;
}

// Presses the first waiting button once it is on screen and can be pressed, then says so once
// the saved game holds what the press stored: a line that reads "pressed" means the press and
// everything it stores have happened. Until a failed save succeeds on a later try, the line and
// the presses after it wait.
void HeadlessRunner::PressWhenReady() {
    engine::World& world = Game.GetWorld();
    if (Unconfirmed) {
        if (!Game.GameSaved()) return;
        std::printf("pressed %s at %.2f s\n", Unconfirmed->c_str(), PressedAt);
        std::fflush(stdout);
        Unconfirmed.reset();
    }
    if (Settings.Presses.empty() || world.Time.RealNow < Settings.PressAfter) return;
    engine::GameObject* object = world.Find(Settings.Presses.front());
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button || !button->IsInteractable() || !button->IsReady()) return;
    button->Click();
    if (auto* prefs = world.FindService<engine::PreferenceStore>(); prefs && prefs->HasUnsavedChanges())
        prefs->Save();
    Unconfirmed = Settings.Presses.front();
    PressedAt = world.Time.RealNow;
    Settings.PressAfter = PressedAt + Settings.PressGap;
    Settings.Presses.pop_front();
    PressWhenReady();
}

} // namespace app
