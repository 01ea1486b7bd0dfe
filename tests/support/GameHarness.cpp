#include "GameHarness.h"

#include <cmath>

namespace testsupport {

GameHarness::GameHarness(HarnessOptions options) : Options(std::move(options)) {
    app::GameOptions game;
    game.Headless = true;
    game.StartScene = Options.StartScene;
    game.Seed = Options.Seed;
    game.Preferences = Options.Preferences;
    game.AdNetwork = Options.AdNetwork;
    Game = std::make_unique<app::GameApp>(game);
    Game->Start();
}

GameHarness::~GameHarness() = default;

void GameHarness::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Game->Frame(Options.FrameSeconds);
}

void GameHarness::AdvanceSeconds(float seconds) {
    double end = World().Time.RealNow + seconds - 1e-6;
    while (World().Time.RealNow < end)
        Game->Frame(Options.FrameSeconds);
}

bool GameHarness::AdvanceUntil(const std::function<bool()>& condition, float maxSeconds) {
    double end = World().Time.RealNow + maxSeconds;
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

void GameHarness::Quit() {
    Game->Shutdown();
}

} // namespace testsupport
