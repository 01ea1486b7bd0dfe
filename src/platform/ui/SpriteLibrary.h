#pragma once
// The pictures UI images can show, by name: generated art registers here, and scene descriptions
// name a sprite instead of a file. A service of the world.

#include "platform/picture/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class SpriteLibrary {
public:
    void Add(const std::string& name, std::shared_ptr<Texture> sprite) { Sprites[name] = std::move(sprite); }
    // The sprite of that name, or nullptr when none is registered.
    std::shared_ptr<Texture> Find(const std::string& name) const {
        auto it = Sprites.find(name);
        return it == Sprites.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, std::shared_ptr<Texture>> Sprites;
};

} // namespace engine
