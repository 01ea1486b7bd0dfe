#pragma once
// The options both programs take, declared once so that the two programs' --help and manual
// pages say the same: the stand-in ad network, the cross-promotion host, the data folder, the
// start scene and the seed; and the --version line.

#include "app/GameApp.h"

#include <CLI/CLI.hpp>

#include <string>

namespace app {

class SharedOptions {
public:
    // Adds the shared options, bound to the fields of options, and --version.
    static void Add(CLI::App& cli, GameOptions& options);
    // "cargo-truck 0.1.0": the program's name and the game's version.
    static std::string VersionLine(const std::string& program);
};

} // namespace app
