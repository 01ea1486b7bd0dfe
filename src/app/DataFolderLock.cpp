#include "app/DataFolderLock.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {
namespace fs = std::filesystem;

namespace {
// The process id the holder wrote into the lock file, or "" when unreadable.
std::string HolderOf(int fd) {
    char text[32] = {};
    ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    std::string holder = got > 0 ? std::string(text, static_cast<size_t>(got)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
        holder.pop_back();
    return holder;
}
} // namespace

DataFolderLock::Result DataFolderLock::Take(const fs::path& folder, std::unique_ptr<DataFolderLock>& lock,
                                            std::string& holder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // Never through a planted link: the lock file is the folder's own.
    const fs::path file = folder / FileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        holder = held ? HolderOf(fd) : std::string();
        ::close(fd);
        return held ? Result::HeldElsewhere : Result::Unavailable;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The process id is only for the message of a second copy; the lock holds without it.
    }
    lock.reset(new DataFolderLock(fd));
    return Result::Taken;
}

DataFolderLock::~DataFolderLock() {
    ::close(Fd);
}

} // namespace app
