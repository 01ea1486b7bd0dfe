#pragma once
// Where the game keeps its saved state: the --data-dir option, else CARGO_TRUCK_DATA_DIR, else
// the XDG data directory of the game ($XDG_DATA_HOME/cargo-truck, else
// ~/.local/share/cargo-truck).

#include <filesystem>
#include <functional>
#include <string>

namespace app {

// Reads an environment variable; nullptr when unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Empty when none can be found (no option, no variable, no home directory).
std::filesystem::path ResolveDataDirectory(const std::string& option, const EnvironmentLookup& environment);
std::filesystem::path ResolveDataDirectory(const std::string& option);

// The preference file inside a data directory.
inline constexpr const char* PreferenceFileName = "prefs.sqlite";

} // namespace app
