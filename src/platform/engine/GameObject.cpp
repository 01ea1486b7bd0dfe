/*
 * Keeps a game object's active state and component list, and tells the World when either changes
 * in a way that matters to it. Scene and activity both depend on the transform's ancestors.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : Name(std::move(name)), WorldRef(world), HomeScene(&scene) {}

GameObject::~GameObject() = default;

Scene& GameObject::GetScene() const {
    const Transform& root = const_cast<GameObject*>(this)->TransformPart.Root();
    return *root.GetGameObject().HomeScene;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &TransformPart; t; t = t->Parent())
        if (!t->GetGameObject().Active) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (Active == active || Dying) return;
    // Compared before and after: below an inactive parent both are false, so only the object's own
    // flag changes.
    bool wasActive = ActiveInHierarchy();
    Active = active;
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) WorldRef.OnActiveChanged(*this, nowActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Set before the world hears of the component, whose methods reach the world through Owner.
    component->Owner = this;
    Component& added = *component;
    Components.push_back(std::move(component));
    WorldRef.OnComponentAdded(added);
}

} // namespace engine
