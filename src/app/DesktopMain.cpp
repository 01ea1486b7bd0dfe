// The game on the desktop: a window with sound, mouse, keyboard and gamepad; or, with
// --headless, the same game on a simulated clock without window and sound.

#include "app/CommandLine.h"
#include "app/DesktopCommandLine.h"
#include "app/DesktopGame.h"
#include "app/DriveTapes.h"
#include "app/HeadlessRunner.h"
#include "app/LevelProver.h"
#include "app/SettingsFile.h"
#include "app/StopSignals.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    // Before the window library, which would otherwise take SIGINT and SIGTERM for itself.
    app::StopSignals::Install();
    CLI::App cli{app::DesktopCommandLine::Summary, app::DesktopCommandLine::Program};
    app::DesktopCommandLine line;
    line.Declare(cli);
    if (std::optional<int> code = app::CommandLine::Parse(cli, argc, argv)) return *code;
    app::DesktopOptions& options = line.Options;
    if (line.Prove) return app::LevelProver(options.Game, line.Proving).Run(); // always headless
    if (!line.Replay.empty() && !app::DriveTapes::ReadForReplay(line.Replay, options.Game.Replay))
        return app::CommandLine::RefusedExitCode;
    if (line.Headless) return app::HeadlessRunner(options.Game, line.HeadlessRun).Run();

    app::SettingsFile settings(app::SettingsFile::Resolve(options.Game.DataDirectory));
    line.Settle(cli, settings, settings.FilePath().empty() ? app::PlayerSettings{} : settings.Load());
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
