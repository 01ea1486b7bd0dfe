#pragma once
// Where the game's data files are, and reading one whole. The files the game ships sit in its
// own asset folder; a user may point the game at another folder with CARGO_ASSET_DIR, whose
// files are then read first. Only regular files are read: a FIFO, a device or a folder where a
// data file should be is refused at once instead of hanging the load or filling memory.

#include <string>

namespace engine {

class AssetFiles {
public:
    enum class ReadResult { Read, Missing, NotRegular, Unreadable };

    // The folder of the files the game ships: installed, share/cargo-truck beside the program's
    // bin/; else the assets of the source tree the program was built from (run from its build
    // folder).
    static std::string ShippedDirectory();
    // $CARGO_ASSET_DIR when set and not empty, else the shipped folder.
    static std::string Directory();
    // Whether Directory() is a folder the user chose rather than the shipped one.
    static bool IsUserDirectory();
    // A file below Directory(), such as "scenes/MainMenu.json".
    static std::string Path(const std::string& relative);
    static std::string ShippedPath(const std::string& relative);

    // Reads the whole file into `text`; anything but Read leaves `text` empty.
    static ReadResult ReadWhole(const std::string& path, std::string& text);
    // What went wrong, for an issue: "the file is missing", "... is not a regular file", ...
    static std::string Describe(ReadResult result);
};

} // namespace engine
