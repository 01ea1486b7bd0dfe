/*
 * Loads a regular file whole and works out which asset folder to use. Read checks the path, opens
 * it, checks the opened descriptor and then reads in chunks, mapping each failure to a Result.
 * Directory tries the environment variable, then the installed folder relative to the running
 * program, then the compiled-in source folder.
 */
#include "platform/engine/AssetFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#ifndef CARGO_INSTALLED_ASSETS
// Taken from the program's folder: /opt/game/bin leads to /opt/game/share/cargo-truck.
#define CARGO_INSTALLED_ASSETS "../share/cargo-truck"
#endif
#ifndef CARGO_SOURCE_ASSETS
#define CARGO_SOURCE_ASSETS "assets"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

AssetFile::Result Failure(int error) {
    // ENOTDIR means that a part of the path before the last is not a folder, so no such file can
    // exist.
    return error == ENOENT || error == ENOTDIR ? AssetFile::Result::Missing : AssetFile::Result::Unreadable;
}

// Reads what the descriptor of a regular file holds.
bool ReadAll(int fd, std::string& text) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the call before it read anything, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // A read may return less than the buffer holds; only 0 means the end of the file.
        text.append(buffer, static_cast<size_t>(n));
    }
}

std::string ProgramFolder() {
    std::error_code error;
    // Linux's link to the running program. Where it cannot be read, the empty result makes
    // Directory skip the installed folder.
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

} // namespace

AssetFile::Result AssetFile::Read(const std::string& path, std::string& text) {
    text.clear();
    struct stat info {};
    // Looked at before opening: opening a FIFO blocks, opening a device can do things.
    if (::stat(path.c_str(), &info) != 0) return Failure(errno);
    if (!S_ISREG(info.st_mode)) return Result::NotRegular;
    // O_NONBLOCK keeps the open from waiting if the name has become a FIFO since the check, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return Failure(errno);
    // Checked again on what was opened, in case the name changed in between.
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    bool read = regular && ReadAll(fd, text);
    ::close(fd);
    if (read) return Result::Read;
    // Drops what was read before a failure, so a caller never sees part of a file.
    text.clear();
    return regular ? Result::Unreadable : Result::NotRegular;
}

std::string AssetFile::Describe(Result result, const std::string& path) {
    switch (result) {
    case Result::Read:
        return path + " was read";
    case Result::Missing:
        return "no file at " + path;
    case Result::NotRegular:
        return path + " is not a regular file";
    case Result::Unreadable:
        return path + " cannot be read";
    }
    return path;
}

std::string AssetFile::Directory() {
    if (const char* root = std::getenv("CARGO_ASSET_DIR"); root && *root) return root;
    std::error_code error;
    if (std::string folder = ProgramFolder(); !folder.empty()) {
        fs::path installed = fs::path(folder) / CARGO_INSTALLED_ASSETS;
        if (fs::is_directory(installed, error)) return installed.lexically_normal().string();
    }
    return CARGO_SOURCE_ASSETS;
}

} // namespace engine
