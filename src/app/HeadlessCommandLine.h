#pragma once
// The headless program's command line: every option it takes, in the one table that --help
// prints and its manual page is made from.

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/LevelProver.h"
#include "app/ProgramManual.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace app {

struct HeadlessCommandLine {
    static constexpr const char* Program = "cargo-truck-headless";
    static constexpr const char* Summary = "Cargo truck game, headless";

    GameOptions Options;
    HeadlessSettings Run;
    std::vector<std::string> Presses;
    std::string Replay; // a tape to play back; empty: none
    bool Prove = false;
    bool DriveIntoWater = false; // with --drive
    ProvingSettings Proving;

    // Declares the options on cli, bound to the fields above (which must outlive the parse).
    void Declare(CLI::App& cli);
    // --drive, --drive-into-water and --kill-at-commit.
    void AddDriveOptions(CLI::App& cli);
    // What the manual page tells beside the options.
    static ManualText Manual();
};

} // namespace app
