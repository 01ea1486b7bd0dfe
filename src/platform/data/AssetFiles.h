#pragma once
// Where the game's data files are. The files the game ships sit in its own asset folder; a user
// may point the game at another folder with CARGO_ASSET_DIR, whose files are then read first.

#include <string>

namespace engine {

class AssetFiles {
public:
    // The folder of the files the game ships.
    static std::string ShippedDirectory();
    // $CARGO_ASSET_DIR when set and not empty, else the shipped folder.
    static std::string Directory();
    // Whether Directory() is a folder the user chose rather than the shipped one.
    static bool IsUserDirectory();
    // A file below Directory(), such as "scenes/MainMenu.json".
    static std::string Path(const std::string& relative);
    static std::string ShippedPath(const std::string& relative);
};

} // namespace engine
