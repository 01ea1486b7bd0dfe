// The menu in a real window with vsync off: the time to build "MainMenu" from its description
// against one menu frame, whole frames on the main page and in the garage against frames that
// only clear and swap (measured in turns in the same run), and the program's peak memory in the
// menu. Run under a display (xvfb-run works); pin it to two cores to judge it as the game is:
//   LP_NUM_THREADS=2 taskset -c 0,1 menu_frame_bench [--frames 600] [--quality 1]

#include "app/DesktopGame.h"
#include "frontend/MainMenu.h"
#include "platform/backends/gl/GlSceneRenderer.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/RenderSettings.h"

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void MeasureFrames(app::DesktopGame& game, int frames, app::FrameTimes& times) {
    for (int i = 0; i < frames; ++i) {
        auto start = Clock::now();
        if (!game.Step()) break;
        times.Add(Seconds(start));
    }
}

void MeasureClearAndSwap(app::DesktopGame& game, int frames, app::FrameTimes& times) {
    int w = 0, h = 0;
    game.Window().DrawableSize(w, h);
    for (int i = 0; i < frames; ++i) {
        auto start = Clock::now();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        game.Window().Swap();
        times.Add(Seconds(start));
    }
}

// Runs frames until the menu is up and its stand filled; false after a minute without it.
bool ReachMenu(app::DesktopGame& game) {
    auto start = Clock::now();
    while (!game::MainMenu::Instance && Seconds(start) < 60)
        game.Step();
    for (int i = 0; i < 30; ++i)
        game.Step();
    return static_cast<bool>(game::MainMenu::Instance);
}

// Loads the menu scene again, as coming back from a level does, and times its build alone.
double TimeMenuBuild(app::DesktopGame& game) {
    engine::World& world = game.Game().GetWorld();
    auto start = Clock::now();
    world.LoadSceneNow("MainMenu");
    double seconds = Seconds(start);
    game.Step();
    return seconds;
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

void Report(const char* what, const app::FrameTimes& times, const app::FrameTimes& clear) {
    double median = times.Quantile(0.5) * 1000, p99 = times.Quantile(0.99) * 1000;
    double clearMedian = clear.Quantile(0.5) * 1000;
    std::printf(
        "%-14s median %6.2f ms, 99th percentile %6.2f ms, median / clear+swap %5.1f, goal (median below "
        "16.7 ms) %s\n",
        what, median, p99, clearMedian > 0 ? median / clearMedian : 0.0, median < 16.7 ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv) {
    int frames = 600, quality = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--quality")) quality = std::atoi(argv[i + 1]);
    }
    // A saved game that has given consent, kept in memory: the user's own is never touched.
    auto prefs = std::make_shared<engine::MemoryPreferenceStore>();
    prefs->SetString("IsPrivacyPolicyAccepted", "Yes");
    prefs->SetInt("Graphics", quality);
    app::DesktopOptions options;
    options.Game.Preferences = prefs;
    options.Game.AdsMode = "off";
    options.Window.Vsync = false;
    options.FrameCap = 0; // measure the work of a frame, not the pacing
    options.Window.Width = 1280;
    options.Window.Height = 720;
    options.RunInBackground = true;
    options.Quality = quality;
    app::DesktopGame game(options);
    if (!game.Open() || !ReachMenu(game)) return 1;
    long peakInMenu = PeakMegabytes();

    double build = TimeMenuBuild(game);
    for (int i = 0; i < 60; ++i)
        game.Step();
    game::MainMenu& menu = *game::MainMenu::Instance;

    constexpr int Rounds = 10;
    const int perRound = std::max(1, frames / Rounds);
    const auto capacity = static_cast<size_t>(perRound * Rounds);
    app::FrameTimes mainPage(capacity), garage(capacity), clear(capacity);
    for (int round = 0; round < Rounds; ++round) {
        menu.AnimatedCamera->SetActive(true); // the main page's view
        menu.RotatingCamera->SetActive(false);
        MeasureFrames(game, perRound, mainPage);
        menu.AdjustPanel(*menu.TruckSelectionPanel, *menu.MainMenuPanel);
        menu.AnimatedCamera->SetActive(false); // the garage's orbit
        menu.RotatingCamera->SetActive(true);
        MeasureFrames(game, perRound, garage);
        menu.AdjustPanel(*menu.MainMenuPanel, *menu.TruckSelectionPanel);
        MeasureClearAndSwap(game, perRound, clear);
    }
    long peak = PeakMegabytes();

    double frame = mainPage.Quantile(0.5);
    std::printf("renderer: %s, 1280x720, vsync off, quality %d, %d frames each\n",
                game.Window().RendererName().c_str(), quality, perRound * Rounds);
    const engine::gl::RenderStats stats = game.SceneRenderer().Stats();
    std::printf("menu scene: %d draw calls, %d shadow draw calls, %d instances, %ld triangles\n",
                stats.DrawCalls, stats.ShadowDrawCalls, stats.Instances, stats.Triangles);
    std::printf("building MainMenu: %6.2f ms, %5.1f menu frames\n", build * 1000,
                frame > 0 ? build / frame : 0.0);
    std::printf("clear + swap:   median %6.2f ms\n", clear.Quantile(0.5) * 1000);
    Report("menu page:", mainPage, clear);
    Report("garage:", garage, clear);
    std::printf("peak memory: %ld MB on reaching the menu, %ld MB after the run; goal (below 150 MB) %s\n",
                peakInMenu, peak, peak < 150 ? "met" : "NOT MET");
    return 0;
}
