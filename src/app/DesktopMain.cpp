// The game on the desktop: a window with sound, mouse, keyboard and gamepad; or, with
// --headless, the same game on a simulated clock without window and sound.

#include "app/DesktopGame.h"
#include "app/GameApp.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

int RunHeadless(app::GameOptions options, float seconds) {
    options.Headless = true;
    app::GameApp game(options);
    game.GetWorld().OnSceneLoaded = [&game](const std::string& name) {
        std::printf("scene %s at %.2f s\n", name.c_str(), game.GetWorld().Time.RealNow);
        std::fflush(stdout);
    };
    game.Start();
    while (!game.QuitRequested() && (seconds <= 0 || game.GetWorld().Time.RealNow < seconds))
        game.Frame(1.0f / 60.0f);
    game.Shutdown();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Cargo Truck: drive, couple, deliver"};
    app::DesktopOptions options;
    bool fullscreen = false, headless = false;
    float headlessSeconds = 30;
    std::string size;
    cli.add_flag("--fullscreen,!--windowed", fullscreen, "Start fullscreen (F11 switches)");
    cli.add_option("--size", size, "Window size, WIDTHxHEIGHT (default 1280x720)");
    cli.add_flag("--vsync,!--no-vsync", options.Window.Vsync,
                 "Wait for the display between frames (default on)");
    cli.add_option("--fps-cap", options.FrameCap,
                   "Frames a second at most (0: no cap; default: the display's rate when it does not "
                   "pace frames itself)")
        ->check(CLI::Range(0, 1000));
    cli.add_flag("--show-fps", options.ShowFrameCounter, "Show the frame counter (F3 switches)");
    cli.add_flag("--run-in-background", options.RunInBackground,
                 "Keep running while the window is minimised or unfocused");
    cli.add_option("--quality", options.Quality, "Graphics quality to start with: 0 low, 1 medium, 2 high")
        ->check(CLI::Range(0, 2));
    cli.add_option("--ads", options.Game.AdsMode, "The stand-in ad network: normal, nofill, flaky or off")
        ->check(CLI::IsMember({"normal", "nofill", "flaky", "off"}));
    cli.add_option("--data-dir", options.Game.DataDirectory, "Where the saved game lives");
    cli.add_flag("--headless", headless, "No window and no sound; a simulated clock");
    cli.add_option("--seconds", headlessSeconds, "With --headless: simulated seconds to run (0: until quit)");
    cli.add_option("--scene", options.Game.StartScene,
                   "Start in this scene (development: TestTrack, RenderDemo, Forest)");
    cli.add_option("--seed", options.Game.Seed, "Seed of the random generator");
    cli.add_option("--screenshot", options.ScreenshotPath, "Write a PNG of the window here, then quit");
    cli.add_option("--screenshot-after", options.ScreenshotAfter, "Seconds after the start for --screenshot");
    cli.add_option("--quit-after", options.QuitAfter, "Quit after this many seconds");
    cli.add_option("--screenshot-dir", options.ScreenshotDirectory, "Where F12 writes screenshots");
    CLI11_PARSE(cli, argc, argv);

    if (!size.empty() &&
        std::sscanf(size.c_str(), "%dx%d", &options.Window.Width, &options.Window.Height) != 2) {
        std::fprintf(stderr, "--size expects WIDTHxHEIGHT, for example 1280x720\n");
        return 2;
    }
    options.Window.Width = std::max(320, options.Window.Width);
    options.Window.Height = std::max(240, options.Window.Height);
    options.Window.Fullscreen = fullscreen;
    if (!options.ScreenshotPath.empty() && options.ScreenshotAfter < 0) options.ScreenshotAfter = 3;
    if (headless) return RunHeadless(options.Game, headlessSeconds);

    app::DesktopGame game(options);
    if (!game.Open()) {
        std::fprintf(stderr,
                     "The game window could not be opened (see above). --headless runs without one.\n");
        return 1;
    }
    return game.Run();
}
