#pragma once
// Where a recorded drive meets the game: the level choices a tape starts from, taken from the
// game manager when recording and given back to it before the level is played back.

#include "replay/DrivingTape.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

class DriveTapes {
public:
    // The choices the level now being entered was made with: set, level, truck and trailer.
    static std::vector<std::pair<std::string, int>> LevelChoices();
    // Makes the tape's choices in the game manager; false, with the reason, when the tape names
    // a level, truck or trailer this game does not have.
    static bool ChooseLevel(const game::DrivingTape& tape, std::string& error);
    // Reads the tape a --replay option names into the options; false, with the reason on
    // standard error, when it is not a whole, valid recording.
    static bool ReadForReplay(const std::string& path, std::optional<game::DrivingTape>& into);
    // The --record and --replay options, the same in both programs.
    static void AddOptions(CLI::App& cli, std::string& recordPath, std::string& replayPath);
};

} // namespace app
