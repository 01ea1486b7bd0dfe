// The game on the desktop: a window with sound, mouse, keyboard and gamepad; or, with
// --headless, the same game on a simulated clock without window and sound.

#include "app/CommandLine.h"
#include "app/DesktopGame.h"
#include "app/DriveTapes.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/LevelProver.h"
#include "app/StopSignals.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    // Before the window library, which would otherwise take SIGINT and SIGTERM for itself.
    app::StopSignals::Install();
    CLI::App cli{"Cargo Truck: drive, couple, deliver"};
    app::DesktopOptions options;
    app::HeadlessSettings headlessRun;
    bool fullscreen = false, headless = false;
    std::string size;
    cli.add_flag("--fullscreen,!--windowed", fullscreen, "Start fullscreen (F11 switches)");
    cli.add_option("--size", size, "Window size, WIDTHxHEIGHT (default 1280x720)")
        ->check(app::CommandLine::WindowSize());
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
    cli.add_option("--ads", options.Game.AdsMode,
                   "The stand-in ad network: normal, nofill, flaky or off (off: no cross-promotion either)")
        ->check(CLI::IsMember({"normal", "nofill", "flaky", "off"}));
    cli.add_option("--cp-host", options.Game.CrossPromoHost,
                   "Host of the cross-promotion server (default: the bundled offline feed)")
        ->check(app::CommandLine::NotEmpty("a host"));
    cli.add_option("--data-dir", options.Game.DataDirectory, "Where the saved game lives")
        ->check(app::CommandLine::NotEmpty("a folder"));
    cli.add_flag("--headless", headless, "No window and no sound; a simulated clock");
    cli.add_option("--seconds", headlessRun.Seconds,
                   "With --headless: simulated seconds to run (0: until quit)")
        ->check(app::CommandLine::Seconds());
    cli.add_option("--scene", options.Game.StartScene,
                   "Start in this scene (development: TestTrack, RenderDemo, Forest)");
    cli.add_option("--seed", options.Game.Seed, "Seed of the random generator");
    cli.add_option("--screenshot", options.ScreenshotPath, "Write a PNG of the window here, then quit")
        ->check(app::CommandLine::NotEmpty("a file"));
    cli.add_option("--screenshot-after", options.ScreenshotAfter, "Seconds after the start for --screenshot")
        ->check(app::CommandLine::Seconds());
    cli.add_option("--quit-after", options.QuitAfter, "Quit after this many seconds")
        ->check(app::CommandLine::Seconds());
    cli.add_option("--screenshot-dir", options.ScreenshotDirectory, "Where F12 writes screenshots")
        ->check(app::CommandLine::NotEmpty("a folder"));
    std::string replay;
    app::DriveTapes::AddOptions(cli, options.Game.RecordPath, replay);
    bool prove = false;
    app::ProvingSettings proving;
    app::LevelProver::AddOptions(cli, prove, proving);
    if (std::optional<int> code = app::CommandLine::Parse(cli, argc, argv)) return *code;
    if (prove) return app::LevelProver(options.Game, proving).Run(); // always headless
    if (!replay.empty() && !app::DriveTapes::ReadForReplay(replay, options.Game.Replay))
        return app::CommandLine::RefusedExitCode;

    if (std::optional<std::pair<int, int>> pixels = app::CommandLine::ParseSize(size)) {
        options.Window.Width = pixels->first;
        options.Window.Height = pixels->second;
    }
    options.Window.Fullscreen = fullscreen;
    if (!options.ScreenshotPath.empty() && options.ScreenshotAfter < 0) options.ScreenshotAfter = 3;
    if (headless) return app::HeadlessRunner(options.Game, headlessRun).Run();

    // On the heap: in the browser the game outlives main, whose stack the page's loop reuses.
    auto game = std::make_unique<app::DesktopGame>(options);
    if (!game->Open()) {
        if (game->StartSceneMissing()) return app::CommandLine::RefusedExitCode;
        std::fprintf(stderr,
                     "The game window could not be opened (see above). --headless runs without one.\n");
        return 1;
    }
    return app::DesktopGame::RunToEnd(std::move(game));
}
