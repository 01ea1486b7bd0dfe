#include "GameHarness.h"

#include "platform/audio/AudioSystem.h"

#include <cmath>

namespace testsupport {

GameHarness::GameHarness(HarnessOptions options) : Options(std::move(options)) {
    app::GameOptions game;
    game.Headless = true;
    game.StartScene = Options.StartScene;
    game.Seed = Options.Seed;
    game.Preferences = Options.Preferences;
    Game = std::make_unique<app::GameApp>(game);
    Game->Start();
}

GameHarness::~GameHarness() = default;

void GameHarness::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) Game->Frame(Options.FrameSeconds);
}

void GameHarness::AdvanceSeconds(float seconds) {
    double end = World().Time.RealNow + seconds - 1e-6;
    while (World().Time.RealNow < end) Game->Frame(Options.FrameSeconds);
}

bool GameHarness::AdvanceUntil(const std::function<bool()>& condition, float maxSeconds) {
    double end = World().Time.RealNow + maxSeconds;
    while (!condition()) {
        if (World().Time.RealNow >= end) return false;
        Game->Frame(Options.FrameSeconds);
    }
    return true;
}

engine::GameObject* GameHarness::Find(const std::string& name) const { return Game->GetWorld().Find(name); }

engine::GameObject* GameHarness::FindAny(const std::string& name) const {
    return Game->GetWorld().FindIncludingInactive(name);
}

bool GameHarness::IsActive(const std::string& name) const { return Find(name) != nullptr; }

engine::NullAudioBackend& GameHarness::Audio() {
    auto* backend = dynamic_cast<engine::NullAudioBackend*>(&World().Service<engine::AudioSystem>().Backend());
    ENGINE_ASSERT(backend != nullptr, "the headless game plays on the null audio backend");
    return *backend;
}

engine::RecordingAppServices& GameHarness::AppServices() {
    auto* services = dynamic_cast<engine::RecordingAppServices*>(&World().Service<engine::AppServices>());
    ENGINE_ASSERT(services != nullptr, "the headless game records the links it opens");
    return *services;
}

void GameHarness::Quit() { Game->Shutdown(); }

} // namespace testsupport
