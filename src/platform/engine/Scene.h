#pragma once
// A loaded scene: its name and whether it still holds its objects. Objects marked to survive
// loads belong to the world's persistent scene.

#include <string>

namespace engine {

class Scene {
public:
    Scene(std::string name, bool persistent) : Name(std::move(name)), Persistent(persistent) {}
    const std::string& GetName() const { return Name; }
    bool IsPersistent() const { return Persistent; }

private:
    std::string Name;
    bool Persistent;
};

} // namespace engine
