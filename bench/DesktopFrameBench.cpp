// Frame time of the desktop game in a real window with vsync off: the median and 99th
// percentile of whole frames (events, world frame, 3D view, UI, swap) of a scene, and of frames
// that only clear and swap, measured in the same run. Run under a display (xvfb-run works).
//   desktop_frame_bench [--scene TestTrack] [--frames 600] [--quality 1] [--size 1280x720]

#include "app/DesktopGame.h"
#include "platform/backends/gl/GlSceneRenderer.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Result {
    double Median = 0, P99 = 0;
};

Result Summarise(const app::FrameTimes& times) {
    return {times.Quantile(0.5) * 1000, times.Quantile(0.99) * 1000};
}

} // namespace

int main(int argc, char** argv) {
    std::string scene = "TestTrack";
    int frames = 600, quality = 1, width = 1280, height = 720;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--scene")) scene = argv[i + 1];
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--quality")) quality = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    app::DesktopOptions options;
    options.Game.StartScene = scene;
    options.Window.Vsync = false;
    options.Window.Width = width;
    options.Window.Height = height;
    options.RunInBackground = true; // a benchmark has no focus to lose
    options.Quality = quality;
    app::DesktopGame game(options);
    if (!game.Open()) return 1;
    if (!game.Game().GetWorld().HasScene(scene)) {
        std::fprintf(stderr, "no scene %s\n", scene.c_str());
        return 1;
    }

    for (int i = 0; i < 60; ++i)
        game.Step(); // warm-up: uploads, shader compiles, first fill
    app::FrameTimes sceneTimes(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (!game.Step()) break;
        sceneTimes.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const engine::gl::RenderStats stats = game.SceneRenderer().Stats();

    app::FrameTimes clearTimes(static_cast<size_t>(frames));
    int w = 0, h = 0;
    game.Window().DrawableSize(w, h);
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        game.Window().Swap();
        clearTimes.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    Result s = Summarise(sceneTimes), c = Summarise(clearTimes);
    std::printf("renderer: %s, %dx%d, quality %d, vsync off\n", game.Window().RendererName().c_str(), w, h,
                quality);
    std::printf("scene %s: %d draw calls, %d shadow draw calls, %d instances, %ld triangles\n", scene.c_str(),
                stats.DrawCalls, stats.ShadowDrawCalls, stats.Instances, stats.Triangles);
    std::printf("frame (%s):   median %.2f ms, 99th percentile %.2f ms over %zu frames\n", scene.c_str(),
                s.Median, s.P99, sceneTimes.Count());
    std::printf("clear + swap:        median %.2f ms, 99th percentile %.2f ms\n", c.Median, c.P99);
    std::printf("frame / clear+swap:  %.2f (median)\n", c.Median > 0 ? s.Median / c.Median : 0.0);
    std::printf("goal median below 16.7 ms: %s\n", s.Median < 16.7 ? "ok" : "OVER GOAL");
    return 0;
}
