#pragma once
// The shape of an object for the physics world. A collider moves with the nearest body on its
// object or an ancestor; without one it is static. A trigger collider does not push: it
// reports what enters, stays in and leaves it. The fields are live: a change takes effect at
// the next physics step.

#include "platform/engine/Math.h"
#include "platform/physics/PhysicsComponent.h"

#include <array>
#include <cstdint>

namespace engine {

class PhysicsScene;
class Rigidbody;

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Heightfield };

// The values that define a collider's shape, compared step by step to notice a change.
struct ShapeDescription {
    ColliderKind Kind = ColliderKind::Box;
    std::array<float, 4> Sizes{}; // per kind dimensions, metres
    const void* Data = nullptr;   // mesh or height data, when the kind has any
    std::uint64_t DataRevision = 0;
    bool operator==(const ShapeDescription&) const = default;
};

class Collider : public PhysicsComponent<Collider> {
public:
    bool IsTrigger = false;
    Vector3 Center;           // metres, in the object's local space
    float Friction = 0.8f;    // 0 ice .. 1 rubber on dry road
    float Restitution = 0.0f; // bounciness 0..1

    virtual ShapeDescription Describe() const = 0;
    // The body this collider moves with, or nullptr when it is static or not registered.
    Rigidbody* AttachedRigidbody() const;

protected:
    Collider() = default;

private:
    friend class PhysicsScene;
};

} // namespace engine
