#pragma once
// A named, tagged node of a scene: a transform and a list of components, and nothing more.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    GameObject(World& world, Scene& scene, std::string name);
    ~GameObject() override;

    std::string Name;
    std::string Tag = "Untagged";
    int Layer = 0;

    World& GetWorld() const { return WorldRef; }
    Transform& GetTransform() { return TransformPart; }
    const Transform& GetTransform() const { return TransformPart; }
    // The scene of this object's root (the persistent scene once marked to survive loads).
    Scene& GetScene() const;

    bool ActiveSelf() const { return Active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsBeingDestroyed() const { return Dying; }

    // Adds a component; it wakes at once when the object is active (after the scene build when
    // the object is part of one), otherwise at its first activation.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes Component types");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The first component of type T (or derived from it), or nullptr.
    template <class T> T* GetComponent() const {
        for (auto& c : Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->Dying) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->Dying) found.push_back(t);
        return found;
    }
    // Searches this object and its descendants, depth first; inactive ones too when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : TransformPart.GetChildren())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& AllComponents() const { return Components; }

private:
    friend class World;

    void Attach(std::unique_ptr<Component> component);

    World& WorldRef;
    Scene* HomeScene;
    Transform TransformPart{*this};
    std::vector<std::unique_ptr<Component>> Components;
    bool Active = true;
    bool Dying = false;
};

} // namespace engine
