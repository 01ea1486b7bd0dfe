#pragma once
// Reads a level description and checks it once: every value present and of its kind, and the
// level consistent (markers and zones on the terrain and out of the water, a route of at least
// two points). A failure names the file and the field.

#include "level/LevelDescription.h"

#include <optional>
#include <string>

namespace game {

class LevelFile {
public:
    struct Result {
        std::optional<LevelDescription> Level;
        std::string Error; // "<file>: <field>: <what was expected>" when Level is empty
    };
    static Result Load(const std::string& path);
    static Result Parse(const std::string& text, const std::string& source);
    // assets/levels/hill01.json .. offroad15.json, under the game's asset directory.
    static std::string PathOf(bool offroad, int levelId);
    static std::string Directory();
};

} // namespace game
