/*
 * Makes objects, materials and UI rectangles straight from code and hands each back for the caller
 * to build on. World objects are placed through their transform, UI ones through a RectTransform
 * added right after creation.
 */
#include "platform/scene/SceneParts.h"

#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"

namespace engine {

GameObject& SceneParts::Placed(World& world, const std::string& name, Vector3 at, Quaternion rotation,
                               Transform* parent) {
    GameObject& object = world.CreateGameObject(name, parent);
    object.GetTransform().LocalPosition = at;
    object.GetTransform().LocalRotation = rotation;
    return object;
}

std::shared_ptr<Material> SceneParts::Flat(const std::string& name, Color colour, bool transparent) {
    auto material = std::make_shared<Material>();
    material->Name = name;
    material->BaseColor = colour;
    material->Transparent = transparent;
    return material;
}

RectTransform& SceneParts::UiRect(World& world, const std::string& name, Transform& parent, Vector2 anchor,
                                  Vector2 offset, Vector2 size, Vector2 pivot) {
    auto& rect = world.CreateGameObject(name, &parent).AddComponent<RectTransform>();
    // With both anchors on one point the rectangle does not stretch with its parent, so the size
    // below is its whole size: {200, 80} stays 200 by 80 in a parent of any width.
    rect.AnchorMin = rect.AnchorMax = anchor;
    rect.Pivot = pivot;
    rect.SizeDelta = size;
    rect.SetAnchoredPosition(offset);
    return rect;
}

RectTransform& SceneParts::UiFill(World& world, const std::string& name, Transform& parent) {
    auto& rect = world.CreateGameObject(name, &parent).AddComponent<RectTransform>();
    rect.Stretch();
    return rect;
}

} // namespace engine
