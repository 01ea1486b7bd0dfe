#pragma once
// One running game per data folder: an exclusive lock on a file in the folder, held while the
// program runs and let go by the system however it ends (a kill included). A second copy on the
// same saved game would otherwise spend coins the first one earns again.

#include <filesystem>
#include <memory>
#include <string>

namespace app {

class DataFolderLock {
public:
    enum class Result { Taken, HeldElsewhere, Unavailable };
    inline static constexpr const char* FileName = "cargo-truck.lock";

    // Takes the lock of folder (made when missing). HeldElsewhere when another running program
    // holds it (holder then names its process); Unavailable when the folder takes no lock file
    // (a read-only folder, whose saved game cannot be written anyway).
    static Result Take(const std::filesystem::path& folder, std::unique_ptr<DataFolderLock>& lock,
                       std::string& holder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : Fd(fd) {}
    int Fd;
};

} // namespace app
