/*
 * Picks the folder for screenshots and reserves file names in it. Resolve finds user-dirs.dirs
 * through the environment lookup, lets UserDirectory read its text, and asks the environment's own
 * value only when the file gave none. ReserveName then creates the file itself, so its path
 * already exists when the caller gets it.
 */
#include "app/ScreenshotFolder.h"

#include "platform/data/AssetFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace app {
namespace fs = std::filesystem;

std::optional<fs::path> ScreenshotFolder::UserDirectory(const std::string& text, const std::string& name,
                                                        const std::string& home) {
    const std::string key = "XDG_" + name + "_DIR=\"";
    std::optional<fs::path> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The size check refuses a line that is nothing but the key, whose last quote is the
        // opening one.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // The sixth character must be a slash, so "$HOME/Pictures" is expanded but "$HOMEWORK/x"
        // is not. A later matching line replaces an earlier one.
        if (value.rfind("$HOME", 0) == 0 && !home.empty() && (value.size() == 5 || value[5] == '/'))
            found = fs::path(home + value.substr(5));
        else if (!value.empty() && value[0] == '/')
            found = fs::path(value);
    }
    return found;
}

fs::path ScreenshotFolder::Resolve(const fs::path& dataFolder, const EnvironmentLookup& environment) {
    auto read = [&](const char* name) {
        const char* value = environment(name);
        return std::string(value ? value : "");
    };
    const std::string home = read("HOME");
    fs::path config = read("XDG_CONFIG_HOME");
    if (!config.is_absolute()) config = home.empty() ? fs::path() : fs::path(home) / ".config";
    std::optional<fs::path> pictures;
    std::string text;
    if (!config.empty() && engine::AssetFiles::ReadWhole((config / "user-dirs.dirs").string(), text) ==
                               engine::AssetFiles::ReadResult::Read)
        pictures = UserDirectory(text, "PICTURES", home);
    if (!pictures && fs::path(read("XDG_PICTURES_DIR")).is_absolute())
        pictures = fs::path(read("XDG_PICTURES_DIR"));
    std::error_code error;
    // equivalent compares the folders themselves, not their spelling, so a link to the home folder
    // also counts as home.
    bool usable = pictures && fs::is_directory(*pictures, error) &&
                  !(!home.empty() && fs::equivalent(*pictures, home, error));
    return usable ? *pictures : dataFolder;
}

fs::path ScreenshotFolder::Resolve(const fs::path& dataFolder) {
    return Resolve(dataFolder, [](const char* name) { return std::getenv(name); });
}

fs::path ScreenshotFolder::ReserveName(const fs::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code error;
    fs::create_directories(folder, error);
    for (int n = 1; n < 1000; ++n) {
        fs::path path =
            folder / (std::string("cargo-truck-") + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png");
        // O_EXCL makes the test and the creation one step, so two processes cannot get the same
        // name. Only a taken name is worth another number; other errors end the search.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

} // namespace app
