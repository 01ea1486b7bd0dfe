#pragma once
// The settings a player may want to edit outside the game, in a plain text file in the XDG
// config folder: window size, fullscreen, frame cap, graphics quality and sound. The game reads
// it at start and rewrites it when one of them changes in the game; a line it cannot read is
// reported and left out, never fatal. The saved game keeps its own keys for quality and sound;
// this file's values are written into them at start.

#include "app/DataDirectory.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Each value is unset when the file does not give it (or gives it unreadable): the game's default.
struct PlayerSettings {
    std::optional<std::pair<int, int>> WindowSize; // window units when windowed
    std::optional<bool> Fullscreen;
    std::optional<int> FrameCap; // frames a second at most; 0 none; FramePacer::Automatic: the display's
    std::optional<int> Quality;  // 0 low, 1 medium, 2 high
    std::optional<bool> Sound;
    bool operator==(const PlayerSettings&) const = default;
};

class SettingsFile {
public:
    static constexpr const char* FileName = "settings.conf";

    explicit SettingsFile(std::filesystem::path path) : Path(std::move(path)) {}
    const std::filesystem::path& FilePath() const { return Path; }

    // Reads the file. A missing file gives no settings; a line that cannot be read is reported as a
    // warning naming the file and line, and left out.
    PlayerSettings Load() const;
    // Writes the settings whole (a new file renamed over the old one), making the folder if needed;
    // false, with a warning, when it cannot be written (the old file is then left as it was).
    bool Save(const PlayerSettings& settings) const;

    // Reads settings text; every line that cannot be read adds "line N: what is wrong" to problems.
    static PlayerSettings Parse(const std::string& text, std::vector<std::string>& problems);
    // The file's text: every value set, and the others as comments showing what they take.
    static std::string Format(const PlayerSettings& settings);
    // The file: in the data folder when one is given (--data-dir or CARGO_TRUCK_DATA_DIR), so a
    // test or a second player keeps theirs apart; else $XDG_CONFIG_HOME/cargo-truck, else
    // ~/.config/cargo-truck. Empty when there is no home.
    static std::filesystem::path Resolve(const std::string& dataOption, const EnvironmentLookup& environment);
    static std::filesystem::path Resolve(const std::string& dataOption);

private:
    std::filesystem::path Path;
};

} // namespace app
