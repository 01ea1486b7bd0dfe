// What the level's effects cost a frame in a real window: each look of the effects demo scene
// with its effects (weather, tyre splash, headlights, celebration, minimap) on and off, in
// interleaved rounds of one run, so the ratio holds while the machine's load changes. Run under
// a display (xvfb-run works), with LP_NUM_THREADS=2 on 2 cores for the frame target.
//   effects_frame_bench [--frames 400] [--quality 1] [--size 1280x720]

#include "app/DesktopGame.h"
#include "app/EffectsDemoScene.h"
#include "app/FrameTimes.h"
#include "platform/engine/World.h"
#include "platform/render/RenderSettings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Measure(app::DesktopGame& game, int frames, app::FrameTimes& times) {
    for (int i = 0; i < 5; ++i)
        game.Step(); // buffers and shader variants of the switch
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (!game.Step()) return;
        times.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void SetEffects(const std::vector<engine::GameObject*>& effects, bool on) {
    for (engine::GameObject* effect : effects)
        effect->SetActive(on);
}

} // namespace

int main(int argc, char** argv) {
    int frames = 400, quality = 1, width = 1280, height = 720;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--quality")) quality = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    app::DesktopOptions options;
    options.Game.StartScene = "EffectsDay";
    options.Window.Vsync = false;
    options.Window.Width = width;
    options.Window.Height = height;
    options.RunInBackground = true;
    options.FrameCap = 0; // frames as fast as they come, or the cap hides what the effects cost
    options.Quality = quality;
    app::DesktopGame game(options);
    if (!game.Open()) return 1;
    engine::World& world = game.Game().GetWorld();
    std::printf("renderer: %s, %dx%d, quality %d, %d frames each way\n", game.Window().RendererName().c_str(),
                width, height, quality, frames);
    for (const char* look : {"EffectsDay", "EffectsSnow", "EffectsRain", "EffectsNight"}) {
        world.LoadSceneNow(look);
        std::vector<engine::GameObject*> effects = world.FindAllWithTag(app::EffectsDemoTag), map;
        for (engine::GameObject* effect : effects)
            if (effect->Name == "Minimap" || effect->Name == "HUD") map.push_back(effect);
        for (int i = 0; i < 30; ++i)
            game.Step();
        constexpr int Rounds = 8;
        const int perRound = std::max(1, frames / Rounds);
        const auto capacity = static_cast<size_t>(perRound * Rounds);
        app::FrameTimes on(capacity), noMap(capacity), off(capacity);
        for (int round = 0; round < Rounds; ++round) {
            SetEffects(effects, true);
            Measure(game, perRound, on);
            SetEffects(map, false);
            Measure(game, perRound, noMap);
            SetEffects(effects, false);
            Measure(game, perRound, off);
        }
        double with = on.Quantile(0.5) * 1000, mapless = noMap.Quantile(0.5) * 1000,
               without = off.Quantile(0.5) * 1000;
        auto ratio = [without](double ms) { return without > 0 ? ms / without : 0.0; };
        std::printf("%-13s effects on: median %6.2f ms (99th %6.2f), off: median %6.2f ms, on / off %5.2f, "
                    "on without the minimap / off %5.2f\n",
                    look, with, on.Quantile(0.99) * 1000, without, ratio(with), ratio(mapless));
    }
    return 0;
}
