// Frame time of the desktop game in a real window with vsync off: the median and 99th
// percentile of whole frames (events, world frame, 3D view, UI, swap) of a scene at each
// graphics quality, and of frames that only clear and swap, measured in the same run. Run under
// a display (xvfb-run works).
//   desktop_frame_bench [--scene TestTrack|Forest] [--frames 600] [--quality 0|1|2, default all]
//                       [--size 1280x720]

#include "app/DesktopGame.h"
#include "platform/backends/gl/GlSceneRenderer.h"
#include "platform/render/RenderSettings.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Result {
    double Median = 0, P99 = 0;
};

Result Summarise(const app::FrameTimes& times) {
    return {times.Quantile(0.5) * 1000, times.Quantile(0.99) * 1000};
}

// Whole frames of the game at one quality level, after a few frames to settle at that level,
// and the engine's share of each: the world's frame and the renderer's own processor work,
// everything but the GL calls.
void MeasureScene(app::DesktopGame& game, int quality, int frames, app::FrameTimes& times,
                  app::FrameTimes& engineTimes) {
    game.Game().GetWorld().Service<engine::RenderSettings>().QualityLevel = quality;
    for (int i = 0; i < 10; ++i)
        game.Step(); // buffers of the new level, shader variants
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (!game.Step()) break;
        times.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        engineTimes.Add(game.LastWorldSeconds() + game.SceneRenderer().Stats().CpuSeconds);
    }
}

void MeasureClearAndSwap(app::DesktopGame& game, int frames, app::FrameTimes& times) {
    int w = 0, h = 0;
    game.Window().DrawableSize(w, h);
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        game.Window().Swap();
        times.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string scene = "TestTrack";
    int frames = 600, only = -1, width = 1280, height = 720;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--scene")) scene = argv[i + 1];
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--quality")) only = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    app::DesktopOptions options;
    options.Game.StartScene = scene;
    options.Window.Vsync = false;
    options.FrameCap = 0;
    options.Window.Width = width;
    options.Window.Height = height;
    options.RunInBackground = true; // a benchmark has no focus to lose
    options.Quality = std::max(only, 0);
    app::DesktopGame game(options);
    if (!game.Open()) return 1;
    if (!game.Game().GetWorld().HasScene(scene)) {
        std::fprintf(stderr, "no scene %s\n", scene.c_str());
        return 1;
    }

    std::vector<int> levels = only >= 0 ? std::vector<int>{only} : std::vector<int>{0, 1, 2};
    for (int i = 0; i < 60; ++i)
        game.Step(); // warm-up: uploads, shader compiles, first fill
    // The levels and clear+swap take turns in short rounds, so each sees the same load of the
    // machine and their ratios hold even while the load changes.
    constexpr int Rounds = 10;
    const int perRound = std::max(1, frames / Rounds);
    const auto capacity = static_cast<size_t>(perRound * Rounds);
    std::vector<app::FrameTimes> sceneTimes(levels.size(), app::FrameTimes(capacity));
    std::vector<app::FrameTimes> engineTimes(levels.size(), app::FrameTimes(capacity));
    app::FrameTimes clearTimes(capacity);
    for (int round = 0; round < Rounds; ++round) {
        for (size_t i = 0; i < levels.size(); ++i)
            MeasureScene(game, levels[i], perRound, sceneTimes[i], engineTimes[i]);
        MeasureClearAndSwap(game, perRound, clearTimes);
    }
    game.Game().GetWorld().Service<engine::RenderSettings>().QualityLevel = levels.front();
    game.Step();
    const engine::gl::RenderStats stats = game.SceneRenderer().Stats();
    Result c = Summarise(clearTimes);
    std::vector<Result> results;
    for (const app::FrameTimes& times : sceneTimes)
        results.push_back(Summarise(times));

    int w = 0, h = 0;
    game.Window().DrawableSize(w, h);
    std::printf("renderer: %s, %dx%d, vsync off, %d frames each\n", game.Window().RendererName().c_str(), w,
                h, frames);
    std::printf("scene %s: %d draw calls, %d shadow draw calls, %d instances, %ld triangles\n", scene.c_str(),
                stats.DrawCalls, stats.ShadowDrawCalls, stats.Instances, stats.Triangles);
    std::printf("clear + swap:          median %6.2f ms, 99th percentile %6.2f ms\n", c.Median, c.P99);
    for (size_t i = 0; i < levels.size(); ++i) {
        const Result& s = results[i];
        std::printf("%s quality %d:  median %6.2f ms, 99th percentile %6.2f ms, median / clear+swap %5.1f, "
                    "goal (median below 16.7 ms) %s\n",
                    scene.c_str(), levels[i], s.Median, s.P99, c.Median > 0 ? s.Median / c.Median : 0.0,
                    s.Median < 16.7 ? "met" : "NOT MET");
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        double engine = engineTimes[i].Quantile(0.5) * 1000;
        std::printf(
            "%s quality %d: engine share (world frame and renderer's own work, not GL) median %.3f ms, "
            "%.1f%% of the frame; goal (below 1 ms) %s\n",
            scene.c_str(), levels[i], engine, results[i].Median > 0 ? 100 * engine / results[i].Median : 0.0,
            engine < 1 ? "met" : "NOT MET");
    }
    if (levels.size() == 3 && results[1].Median > 0)
        std::printf("%s: quality 0 / 1 %.2f, quality 2 / 1 %.2f (goal: 2 / 1 at most 2) %s\n", scene.c_str(),
                    results[0].Median / results[1].Median, results[2].Median / results[1].Median,
                    results[2].Median <= 2 * results[1].Median ? "met" : "NOT MET");
    return 0;
}
