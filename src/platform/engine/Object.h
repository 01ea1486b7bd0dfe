#pragma once
// Base of everything a Ref can point at: carries the life token that Refs watch.

#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // False from the moment the object is destroyed (or its scene unloaded).
    bool IsAlive() const { return Token != nullptr; }
    std::weak_ptr<const void> LifeToken() const { return Token; }

protected:
    void EndLife() { Token.reset(); }

private:
    std::shared_ptr<const void> Token = std::make_shared<char>(0);
};

} // namespace engine
