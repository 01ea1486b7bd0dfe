/*
 * Binds each command-line option to a field that the headless main function reads once parsing is
 * done, and supplies the manual's prose. Parsing fills the run settings directly, except for the
 * presses, the replay path and the water flag, which main passes on afterwards. Bad values are
 * refused by the checks during the parse, before a game is made.
 */
#include "app/HeadlessCommandLine.h"

#include "app/CommandLine.h"
#include "app/DriveTapes.h"
#include "app/SharedOptions.h"

namespace app {

void HeadlessCommandLine::Declare(CLI::App& cli) {
    cli.add_option("--seconds", Run.Seconds, "Simulated seconds to run (0: until the game quits)")
        ->check(CommandLine::Seconds());
    // The runner steps by 1 / this rate, so the lower bound rules out a division by zero: 50 gives
    // frames of 0.02 s.
    cli.add_option("--fps", Run.FramesPerSecond, "Simulated frames per second")
        ->check(CommandLine::FiniteRange(1, 1000));
    SharedOptions::Add(cli, Options);
    cli.add_option("--press", Presses, "Buttons to press by object name, in order, each once it shows");
    cli.add_option("--press-after", Run.PressAfter, "Simulated seconds before the first press")
        ->check(CommandLine::Seconds());
    // Counted from the moment a press happens, not from when it was due: a press at 2.0 s with a
    // gap of 0.5 allows the next from 2.5 s.
    cli.add_option("--press-gap", Run.PressGap, "Simulated seconds from one press to the next")
        ->check(CommandLine::Seconds());
    DriveTapes::AddOptions(cli, Options.RecordPath, Replay, Options.TracePath);
    LevelProver::AddOptions(cli, Prove, Proving);
    // Must come after the tape and proving options, because --drive excludes two options by name
    // and CLI11 throws when a name is not declared yet.
    AddDriveOptions(cli);
}

void HeadlessCommandLine::AddDriveOptions(CLI::App& cli) {
    CLI::Option* drive =
        cli.add_option_function<std::string>(
               "--drive",
               [this](const std::string& text) {
                   std::string error;
                   // The check below has already refused text that does not parse, so the error is
                   // dropped here.
                   if (std::optional<LevelPick> pick = LevelDrive::ParseLevel(text, error))
                       Run.Drive = DriveSettings{*pick};
               },
               "Enter this level (e.g. hill2) from the menu with truck 1 and play it with the route driver; "
               "prints \"completed LEVEL\" or \"skipped LEVEL\" once its progress is saved")
            ->check(CLI::Validator(
                [](std::string& text) {
                    std::string error;
                    return LevelDrive::ParseLevel(text, error) ? std::string() : error;
                },
                "LEVEL"))
            ->excludes("--prove-levels")
            ->excludes("--replay");
    // Kept in its own field because the drive settings exist only once --drive is parsed; main
    // joins the two.
    cli.add_flag(
           "--drive-into-water", DriveIntoWater,
           "With --drive: follow the road to the first water beside it and drive in, which fails the level")
        ->needs(drive);
    // Starts at 1 because the runner takes 0 as no kill.
    cli.add_option(
           "--kill-at-commit", Run.KillAtCommit,
           "Kill tests: end with SIGKILL right after the N-th commit of the saved game (1: the first)")
        ->check(CLI::Range(1, 1000000));
}

ManualText HeadlessCommandLine::Manual() {
    ManualText text;
    text.Description = {
        "runs the Cargo Truck game without a window and without sound, on a simulated clock: the same "
        "scenes, physics and saved game as cargo-truck(6). It prints a line for every scene it enters "
        "(\"scene MainMenu at 2.00 s\") and is made for tests, benchmarks and scripts.",
        "With --press it plays a player who presses buttons by their object's name; a line \"pressed "
        "NAME\" says the press and what it stored are done. --drive plays one level with the route driver "
        "and says when its completion or skip is saved. --prove-levels drives every level with the "
        "route driver and prints a table of outcomes.",
    };
    // A stop signal takes precedence over a replay's verdict: the runner returns 0 before it
    // compares the hashes.
    text.Exit = {
        {"0",
         "the run ended normally, or a stop signal (SIGINT, SIGTERM, SIGHUP) saved the game and ended it"},
        {"1", "a proving run left a level unfinished, or a replay ended in another state than recorded"},
        {"2", "a refused command line, or a start scene that does not exist"},
    };
    text.SeeAlso = {"cargo-truck(6)"};
    return text;
}

} // namespace app
