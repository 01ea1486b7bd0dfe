/*
 * Registers the version flag and the common options on a CLI11 app, so that programs calling Add
 * take them under the same names and with the same checks.
 */
#include "app/SharedOptions.h"

#include "app/CommandLine.h"

#ifndef CARGO_TRUCK_VERSION
// Used only when the build defines no version.
#define CARGO_TRUCK_VERSION "0.0.0"
#endif

namespace app {

// CLI11 fills the fields of options by reference during parsing, so options must live until then.
// The app needs its name before this call, because the version line is put together here.
void SharedOptions::Add(CLI::App& cli, GameOptions& options) {
    cli.set_version_flag("--version", VersionLine(cli.get_name()),
                         "Print the program's name and version, then quit");
    cli.add_option("--ads", options.AdsMode,
                   "The stand-in ad network: normal, nofill, flaky or off (off: no cross-promotion either)")
        ->check(CLI::IsMember({"normal", "nofill", "flaky", "off"}));
    cli.add_option("--cp-host", options.CrossPromoHost,
                   "Host of the cross-promotion server (default: the bundled offline feed)")
        ->check(CommandLine::NotEmpty("a host"));
    cli.add_option("--data-dir", options.DataDirectory,
                   "Where the saved game (and, given here, the settings) live")
        ->check(CommandLine::NotEmpty("a folder"));
    cli.add_option("--scene", options.StartScene,
                   "Start in this scene (development; an unknown name lists the scenes there are)");
    cli.add_option("--seed", options.Seed, "Seed of the random generator");
}

std::string SharedOptions::VersionLine(const std::string& program) {
    return program + " " + CARGO_TRUCK_VERSION;
}

} // namespace app
