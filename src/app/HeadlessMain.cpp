// The headless game: the same scenes on a simulated clock, no window and no sound. Prints a
// line for every scene it enters; --press plays a player who presses buttons by name.

#include "app/CommandLine.h"
#include "app/DriveTapes.h"
#include "app/HeadlessRunner.h"
#include "app/LevelProver.h"
#include "app/StopSignals.h"

#include <CLI/CLI.hpp>

// Options only fill plain settings here, and no game is made until the whole command line has been
// accepted. Proving is tested before replaying, so with --prove-levels given the tape of a replay
// is not even read. Without either, the runner gets the options as typed.
int main(int argc, char** argv) {
    app::StopSignals::Install();
    CLI::App cli{"Cargo truck game, headless"};
    app::GameOptions options;
    app::HeadlessSettings run;
    cli.add_option("--seconds", run.Seconds, "Simulated seconds to run (0: until the game quits)")
        ->check(app::CommandLine::Seconds());
    cli.add_option("--fps", run.FramesPerSecond, "Simulated frames per second")
        ->check(app::CommandLine::FiniteRange(1, 1000));
    cli.add_option("--cp-host", options.CrossPromoHost,
                   "Host of the cross-promotion server (default: the bundled offline feed)")
        ->check(app::CommandLine::NotEmpty("a host"));
    cli.add_option("--data-dir", options.DataDirectory, "Where the saved game lives")
        ->check(app::CommandLine::NotEmpty("a folder"));
    cli.add_option("--scene", options.StartScene, "Start in this scene (development)");
    cli.add_option("--seed", options.Seed, "Seed of the random generator");
    cli.add_option("--ads", options.AdsMode,
                   "Stand-in ad network: normal, nofill, flaky or off (off: no cross-promotion either)")
        ->check(CLI::IsMember({"normal", "nofill", "flaky", "off"}));
    // An empty list is fine: the runner then presses nothing and just runs its time.
    std::vector<std::string> presses;
    cli.add_option("--press", presses, "Buttons to press by object name, in order, each once it shows");
    cli.add_option("--press-after", run.PressAfter, "Simulated seconds before the first press")
        ->check(app::CommandLine::Seconds());
    std::string replay;
    app::DriveTapes::AddOptions(cli, options.RecordPath, replay);
    bool prove = false;
    app::ProvingSettings proving;
    app::LevelProver::AddOptions(cli, prove, proving);
    // A value from the parser means the program ends here with that exit code; without one the
    // settings above are filled and the run goes on.
    if (std::optional<int> code = app::CommandLine::Parse(cli, argc, argv)) return *code;
    if (prove) return app::LevelProver(options, proving).Run();
    // The tape is read before the runner is made, so one that cannot be read ends the program with
    // the refused code and no scene is loaded.
    if (!replay.empty() && !app::DriveTapes::ReadForReplay(replay, options.Replay))
        return app::CommandLine::RefusedExitCode;
    // The runner takes each name off the front once it is pressed, so the list goes over into its
    // deque in the order typed.
    run.Presses.assign(presses.begin(), presses.end());
    return app::HeadlessRunner(options, run).Run();
}
