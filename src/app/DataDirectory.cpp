/*
 * Picks the data directory from the first source that names one. Variables are read through a
 * lookup given by the caller; the short overload passes std::getenv.
 */
#include "app/DataDirectory.h"

#include <cstdlib>

namespace app {
namespace {
constexpr const char* GameFolder = "cargo-truck";

// An unset variable and an empty one read alike, so both pass the choice on to the next source.
std::string Read(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value ? value : "";
}
} // namespace

std::filesystem::path ResolveDataDirectory(const std::string& option, const EnvironmentLookup& environment) {
    // This folder and CARGO_TRUCK_DATA_DIR are used as given, without GameFolder added.
    if (!option.empty()) return option;
    if (std::string dir = Read(environment, "CARGO_TRUCK_DATA_DIR"); !dir.empty()) return dir;
    // XDG: a relative XDG_DATA_HOME is invalid and ignored.
    if (std::filesystem::path xdg = Read(environment, "XDG_DATA_HOME"); xdg.is_absolute())
        return xdg / GameFolder;
    if (std::string home = Read(environment, "HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / GameFolder;
    return {};
}

std::filesystem::path ResolveDataDirectory(const std::string& option) {
    return ResolveDataDirectory(option, [](const char* name) { return std::getenv(name); });
}

} // namespace app
