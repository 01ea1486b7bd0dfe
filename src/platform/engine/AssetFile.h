#pragma once
// The game's data files (under the asset folder): where the folder is, and reading one whole.
// Only regular files are read: a FIFO, a device or a folder where a data file should be is
// refused at once instead of hanging or filling memory.

#include <string>

namespace engine {

class AssetFile {
public:
    enum class Result { Read, Missing, NotRegular, Unreadable };

    // Reads the whole file into `text`; anything but Read leaves `text` empty.
    static Result Read(const std::string& path, std::string& text);
    // What happened, for a warning: "no file at PATH", "PATH is not a regular file", ...
    static std::string Describe(Result result, const std::string& path);

    // The asset folder: $CARGO_ASSET_DIR when set; else the installed data beside the program
    // (bin/../share/cargo-truck); else the assets of the source tree the program was built from,
    // for a program run from its build folder.
    static std::string Directory();
};

} // namespace engine
