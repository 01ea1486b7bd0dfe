#pragma once
// Reads a level description and checks it once: every value present and of its kind, and the
// level consistent (markers and zones on the terrain and out of the water, a route of at least
// two points). A failure names the file and the field.

#include "level/LevelDescription.h"

#include <optional>
#include <string>

namespace engine {
class DataNode;
}

namespace game {

class LevelFile {
public:
    struct Result {
        std::optional<LevelDescription> Level;
        std::string Error; // when Level is empty: every issue, each naming the file and the field
    };
    static Result Load(const std::string& path);
    static Result Parse(const std::string& text, const std::string& source);
    // A level of the game: the user's file (see AssetFiles) when it loads, else the shipped one,
    // with a warning that says why the user's was passed over.
    static Result LoadLevel(bool offroad, int levelId);
    // levels/hill01.json .. offroad15.json: below the asset folder, and in the game's asset folder.
    static std::string RelativeOf(bool offroad, int levelId);
    static std::string PathOf(bool offroad, int levelId);
    // A zone of a level file: "at" [x, z], "heading" (degrees), "width" and "length" (metres).
    static LevelZone Zone(const engine::DataNode& node);
};

} // namespace game
