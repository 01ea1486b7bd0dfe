// The headless game: the same scenes on a simulated clock, no window and no sound. Prints a
// line for every scene it enters; --press plays a player who presses buttons by name.

#include "app/CommandLine.h"
#include "app/DriveTapes.h"
#include "app/HeadlessCommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/LevelProver.h"
#include "app/StopSignals.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    app::StopSignals::Install();
    CLI::App cli{app::HeadlessCommandLine::Summary, app::HeadlessCommandLine::Program};
    app::HeadlessCommandLine line;
    line.Declare(cli);
    if (std::optional<int> code = app::CommandLine::Parse(cli, argc, argv)) return *code;
    if (line.Prove) return app::LevelProver(line.Options, line.Proving).Run();
    if (!line.Replay.empty() && !app::DriveTapes::ReadForReplay(line.Replay, line.Options.Replay))
        return app::CommandLine::RefusedExitCode;
    line.Run.Presses.assign(line.Presses.begin(), line.Presses.end());
    if (line.Run.Drive) line.Run.Drive->IntoWater = line.DriveIntoWater;
    return app::HeadlessRunner(line.Options, line.Run).Run();
}
