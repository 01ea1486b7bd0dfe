#pragma once
// The desktop program's command line: every option it takes, in the one table that --help
// prints and its manual page is made from; and how its values meet the settings file's.

#include "app/DesktopGame.h"
#include "app/HeadlessRunner.h"
#include "app/LevelProver.h"
#include "app/ProgramManual.h"
#include "app/SettingsFile.h"

#include <CLI/CLI.hpp>

#include <string>

namespace app {

struct DesktopCommandLine {
    static constexpr const char* Program = "cargo-truck";
    static constexpr const char* Summary = "Cargo Truck: drive, couple, deliver";

    DesktopOptions Options;
    HeadlessSettings HeadlessRun;
    bool Fullscreen = false, Headless = false;
    std::string Size;
    std::string Replay; // a tape to play back; empty: none
    bool Prove = false;
    ProvingSettings Proving;

    // Declares the options on cli, bound to the fields above (which must outlive the parse).
    void Declare(CLI::App& cli);
    // After the parse: the window and frame cap from the command line where it gives them, else
    // from the settings file; the file and its values handed to the game to keep up to date.
    void Settle(const CLI::App& cli, const SettingsFile& file, const PlayerSettings& settings);
    // What the manual page tells beside the options.
    static ManualText Manual();
};

} // namespace app
