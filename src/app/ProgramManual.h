#pragma once
// A program's manual page (roff, section 6), made from the same option table its --help
// prints, so the two cannot drift apart; with the sections a player looks for beside it.

#include <CLI/CLI.hpp>

#include <string>
#include <utility>
#include <vector>

namespace app {

// What a manual page tells beside the options. Entries are (term, what it means).
struct ManualText {
    std::vector<std::string> Description; // paragraphs; the first follows the program's name
    std::vector<std::pair<std::string, std::string>> Environment;
    std::vector<std::pair<std::string, std::string>> Files;
    std::vector<std::pair<std::string, std::string>> Exit;
    std::vector<std::string> SeeAlso; // "cargo-truck-headless(6)"
};

class ProgramManual {
public:
    // The environment and files both programs read: the data folder, the assets, the feed;
    // dataFolder is where the game's own data is installed.
    static void AddShared(ManualText& text, const std::string& dataFolder);
    // The page of the program cli describes (its name, description and options), version given.
    static std::string Write(const CLI::App& cli, const ManualText& text, const std::string& version);
    // Text made safe for roff: backslashes, leading dots and apostrophes, hyphens.
    static std::string Escape(const std::string& text);
};

} // namespace app
