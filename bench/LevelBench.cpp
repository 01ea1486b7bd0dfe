// The level scene's costs, measured in one run each:
//   level_bench [--level N] [--offroad] [--frames 600] [--quality 1]   (in a real window)
//     loading "GamePlay" (from the request to the first frame drawn), then frames while the
//     route driver drives, against frames that only clear and swap, and the process's peak memory;
//   level_bench --headless [--level N] [--offroad]
//     the level played by the route driver on the simulated clock: game seconds per real second.
// Levels 1 to 4 of a set show its four looks (day, snow, rain, night).

#include "app/DesktopGame.h"
#include "core/GameManager.h"
#include "level/GamePlay.h"
#include "level/PlayUI.h"
#include "level/RouteDriver.h"
#include "platform/backends/gl/GlSceneRenderer.h"

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/RenderSettings.h"

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

struct Choice {
    bool Offroad = false;
    int Level = 1;
};

void Choose(const Choice& choice) {
    game::GameManager& m = *game::GameManager::Instance();
    m.IsOffroadMode = choice.Offroad;
    auto& list = choice.Offroad ? m.OffroadLevelsDataList : m.HillLevelsDataList;
    (choice.Offroad ? m.SelectedOffroadLevel : m.SelectedHillLevel) =
        list[static_cast<size_t>(choice.Level - 1)].get();
    m.SelectedTruck = m.TrucksDataList[0].get();
    m.SelectedTrailer = m.TrailersDataList[0].get();
}

std::shared_ptr<engine::MemoryPreferenceStore> Store() {
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    store->SetString("IsPrivacyPolicyAccepted", "Yes");
    store->SetInt("FpSkipped", 1); // straight into the truck
    return store;
}

void AddDriver() {
    if (game::GamePlay* truck = game::GamePlay::Instance.Get())
        truck->GetGameObject().AddComponent<game::RouteDriver>();
}

int Headless(const Choice& choice) {
    app::GameOptions options;
    options.Headless = true;
    options.AdsMode = "off";
    options.Preferences = Store();
    app::GameApp game(options);
    game.Start();
    engine::World& world = game.GetWorld();
    constexpr float Frame = 1.0f / 60.0f;
    while (world.ActiveSceneName() != "MainMenu")
        game.Frame(Frame);
    Choose(choice);
    world.LoadScene("GamePlay");
    while (!game::GamePlay::Instance)
        game.Frame(Frame);
    AddDriver();
    const double startGame = world.Time.RealNow;
    const Clock::time_point start = Clock::now();
    auto* ui = game::PlayUI::Instance.Get();
    while (!(game::GameManager::Instance()->IsGameEnded && ui->LevelCompletePanel->ActiveInHierarchy()) &&
           world.Time.RealNow - startGame < 600)
        game.Frame(Frame);
    const double played = world.Time.RealNow - startGame, took = Since(start);
    std::printf("%s level %d played by the driver: %.1f game s in %.3f real s: %.0f times real time "
                "(goal: 200 or more) %s\n",
                choice.Offroad ? "offroad" : "hill", choice.Level, played, took, played / took,
                played / took >= 200 ? "met" : "NOT MET");
    return ui->LevelCompletePanel->ActiveInHierarchy() ? 0 : 1;
}

int Windowed(const Choice& choice, int frames, int quality) {
    app::DesktopOptions options;
    options.Game.Headless = false;
    options.Game.AdsMode = "off";
    options.Game.Preferences = Store();
    options.Window.Vsync = false;
    options.RunInBackground = true;
    options.Quality = quality;
    app::DesktopGame game(options);
    if (!game.Open()) return 1;
    engine::World& world = game.Game().GetWorld();
    while (world.ActiveSceneName() != "MainMenu")
        game.Step();
    for (int i = 0; i < 30; ++i)
        game.Step();
    Choose(choice);
    const Clock::time_point request = Clock::now();
    world.LoadScene("GamePlay");
    while (!game::GamePlay::Instance)
        game.Step();
    game.Step(); // the first frame of the level, drawn
    const double load = Since(request);
    AddDriver();
    world.Service<engine::RenderSettings>().QualityLevel = quality;
    for (int i = 0; i < 120; ++i)
        game.Step(); // under way, uploads done
    constexpr int Rounds = 10;
    const int perRound = std::max(1, frames / Rounds);
    app::FrameTimes level(static_cast<size_t>(perRound * Rounds)),
        clear(static_cast<size_t>(perRound * Rounds));
    int w = 0, h = 0;
    game.Window().DrawableSize(w, h);
    for (int round = 0; round < Rounds; ++round) {
        for (int i = 0; i < perRound; ++i) {
            Clock::time_point start = Clock::now();
            game.Step();
            level.Add(Since(start));
        }
        for (int i = 0; i < perRound; ++i) {
            Clock::time_point start = Clock::now();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, w, h);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            game.Window().Swap();
            clear.Add(Since(start));
        }
    }
    const double median = level.Quantile(0.5) * 1000, p99 = level.Quantile(0.99) * 1000;
    const double clearMedian = clear.Quantile(0.5) * 1000;
    const double peak = PeakMegabytes();
    const engine::gl::RenderStats stats = game.SceneRenderer().Stats();
    std::printf("renderer: %s, %dx%d, quality %d\n", game.Window().RendererName().c_str(), w, h, quality);
    std::printf("%s level %d: GamePlay loaded to its first frame in %.3f s\n",
                choice.Offroad ? "offroad" : "hill", choice.Level, load);
    std::printf(
        "driving frame: median %.2f ms, 99th percentile %.2f ms, median / clear+swap %.1f; goal (median "
        "below 16.7 ms) %s\n",
        median, p99, clearMedian > 0 ? median / clearMedian : 0.0, median < 16.7 ? "met" : "NOT MET");
    std::printf("drawn: %d draw calls, %d shadow draw calls, %d instances, %ld triangles\n", stats.DrawCalls,
                stats.ShadowDrawCalls, stats.Instances, stats.Triangles);
    std::printf("peak memory %.0f MB (goal: below 150 MB) %s\n", peak, peak < 150 ? "met" : "NOT MET");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Choice choice;
    bool headless = false;
    int frames = 600, quality = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless")) headless = true;
        if (!std::strcmp(argv[i], "--offroad")) choice.Offroad = true;
        if (i + 1 < argc && !std::strcmp(argv[i], "--level")) choice.Level = std::atoi(argv[i + 1]);
        if (i + 1 < argc && !std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        if (i + 1 < argc && !std::strcmp(argv[i], "--quality")) quality = std::atoi(argv[i + 1]);
    }
    if (choice.Level < 1 || choice.Level > 15) {
        std::fprintf(stderr, "--level takes 1 to 15\n");
        return 2;
    }
    return headless ? Headless(choice) : Windowed(choice, frames, quality);
}
