#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy.

#include "platform/engine/Math.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : Owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return Owner; }

    Vector3 LocalPosition;
    Quaternion LocalRotation;
    Vector3 LocalScale = Vector3::One();

    // World-space values, composed through the parents.
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Turns the forward axis towards a world point, keeping the world up.
    void LookAt(Vector3 worldTarget);

    Transform* Parent() const { return ParentTransform; }
    // Re-parents; with keepWorld the world position and rotation stay where they are.
    // Deferred until the current walk ends when called during one.
    void SetParent(Transform* parent, bool keepWorld = false);
    int ChildCount() const { return static_cast<int>(Children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& GetChildren() const { return Children; }
    // A direct child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;
    // The first descendant at any depth with this name; nullptr when absent.
    Transform* FindDeep(std::string_view name) const;
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class World;
    void AttachTo(Transform* parent, bool keepWorld);

    GameObject& Owner;
    Transform* ParentTransform = nullptr;
    std::vector<Transform*> Children;
};

} // namespace engine
