/*
 * Finds the directory the game's data lies in and reads whole files. A directory named in the
 * environment comes first, then the installed one beside the program, then the built-in
 * CARGO_ASSET_DIR. The environment is looked up on each call, while the shipped directory is
 * worked out once and kept.
 */
#include "platform/data/AssetFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#ifndef CARGO_ASSET_DIR
#define CARGO_ASSET_DIR "assets"
#endif
#ifndef CARGO_INSTALLED_ASSETS
// Relative to the directory of the running program, not to the working directory.
#define CARGO_INSTALLED_ASSETS "../share/cargo-truck"
#endif

namespace engine {
namespace {
namespace fs = std::filesystem;

const char* UserSetting() {
    const char* root = std::getenv("CARGO_ASSET_DIR");
    // A variable set to nothing counts as unset.
    return root && *root ? root : nullptr;
}

// The installed data beside the running program, or empty.
std::string InstalledDirectory() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // For a program in /usr/bin the default gives /usr/bin/../share/cargo-truck, normalised to
    // /usr/share/cargo-truck.
    fs::path installed = (program.parent_path() / CARGO_INSTALLED_ASSETS).lexically_normal();
    return fs::is_directory(installed, error) ? installed.string() : std::string();
}

AssetFiles::ReadResult Failure(int error) {
    // ENOTDIR means a part of the path is a file, so nothing can exist below it.
    return error == ENOENT || error == ENOTDIR ? AssetFiles::ReadResult::Missing
                                               : AssetFiles::ReadResult::Unreadable;
}

bool ReadAll(int fd, std::string& text) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt a read before any data arrives; it is simply repeated. After
        // that, 0 is the end of the file and a negative count an error, with the text read so far
        // left for the caller to drop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        text.append(buffer, static_cast<size_t>(n));
    }
}
} // namespace

std::string AssetFiles::ShippedDirectory() {
    static const std::string directory = [] {
        std::string installed = InstalledDirectory();
        return installed.empty() ? std::string(CARGO_ASSET_DIR) : installed;
    }();
    return directory;
}

std::string AssetFiles::Directory() {
    const char* user = UserSetting();
    return user ? user : ShippedDirectory();
}

bool AssetFiles::IsUserDirectory() {
    return UserSetting() != nullptr;
}

std::string AssetFiles::Path(const std::string& relative) {
    return Directory() + "/" + relative;
}

std::string AssetFiles::ShippedPath(const std::string& relative) {
    return ShippedDirectory() + "/" + relative;
}

AssetFiles::ReadResult AssetFiles::ReadWhole(const std::string& path, std::string& text) {
    text.clear();
    struct stat info {};
    // Looked at before opening: opening a FIFO blocks, opening a device can do things.
    if (::stat(path.c_str(), &info) != 0) return Failure(errno);
    if (!S_ISREG(info.st_mode)) return ReadResult::NotRegular;
    // O_NONBLOCK keeps the open from hanging if the name has become a FIFO since the check above;
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return Failure(errno);
    // Checked again on what was opened, in case the name changed in between.
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    bool read = regular && ReadAll(fd, text);
    ::close(fd);
    if (read) return ReadResult::Read;
    // Drops a partial read, so text holds content only when the result is Read.
    text.clear();
    return regular ? ReadResult::Unreadable : ReadResult::NotRegular;
}

std::string AssetFiles::Describe(ReadResult result) {
    switch (result) {
    case ReadResult::Read:
        return "the file was read";
    case ReadResult::Missing:
        return "the file is missing";
    case ReadResult::NotRegular:
        return "is not a regular file (a folder, a FIFO or a device)";
    case ReadResult::Unreadable:
        return "the file cannot be read";
    }
    // Reached only by a value outside the enumeration.
    return "the file cannot be read";
}

} // namespace engine
