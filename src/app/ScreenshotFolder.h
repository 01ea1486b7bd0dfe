#pragma once
// Where the F12 screenshots go and what they are called: the player's pictures folder as
// xdg-user-dir PICTURES finds it, else the game's data folder; named with the local time, and
// never a name that is already taken, so two shots in one second both stay.

#include "app/DataDirectory.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

class ScreenshotFolder {
public:
    // XDG_PICTURES_DIR of user-dirs.dirs (in $XDG_CONFIG_HOME, else ~/.config), else of the
    // environment; the data folder when it is unset, the home folder itself (the way a folder
    // is switched off) or not an existing folder.
    static std::filesystem::path Resolve(const std::filesystem::path& dataFolder,
                                         const EnvironmentLookup& environment);
    static std::filesystem::path Resolve(const std::filesystem::path& dataFolder);
    // Creates an empty "cargo-truck-YYYYMMDD-HHMMSS.png" (local time of `when`; "-2", "-3" ...
    // added when taken) in folder, exclusively, and returns its path; empty when none could be
    // made. The caller writes the picture over it, or removes it.
    static std::filesystem::path ReserveName(const std::filesystem::path& folder, std::time_t when);
    // The XDG_<NAME>_DIR value of user-dirs.dirs text ("$HOME/Pictures" or an absolute path,
    // in double quotes); nullopt when the text does not set it so.
    static std::optional<std::filesystem::path>
    UserDirectory(const std::string& text, const std::string& name, const std::string& home);
};

} // namespace app
