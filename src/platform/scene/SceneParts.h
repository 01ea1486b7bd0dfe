#pragma once
// The few builders for scene content made in code rather than described as data (colliders,
// vehicles, the on-screen driving controls): an object at a place, a plain-coloured material
// and a UI rectangle, with the defaults the scene descriptions use.

#include "platform/engine/Math.h"
#include "platform/render/Material.h"

#include <memory>
#include <string>

namespace engine {

class GameObject;
class RectTransform;
class Transform;
class World;

class SceneParts {
public:
    // An object at a place in its parent's space (at the root when parent is nullptr).
    static GameObject& Placed(World& world, const std::string& name, Vector3 at, Quaternion rotation = {},
                              Transform* parent = nullptr);
    // A material of one colour, to share between the meshes that look alike.
    static std::shared_ptr<Material> Flat(const std::string& name, Color colour, bool transparent = false);
    // A UI rectangle hung from one anchor point of its parent, its pivot offset from there (canvas
    // units).
    static RectTransform& UiRect(World& world, const std::string& name, Transform& parent, Vector2 anchor,
                                 Vector2 offset, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
    // A UI rectangle that exactly fills its parent.
    static RectTransform& UiFill(World& world, const std::string& name, Transform& parent);
};

} // namespace engine
