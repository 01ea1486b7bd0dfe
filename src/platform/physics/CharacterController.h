#pragma once
// A walking character: an upright capsule moved by Move, which slides along what it touches and
// climbs small steps. It is not pushed by bodies and takes part in triggers like a collider.

#include "platform/engine/Math.h"
#include "platform/physics/PhysicsComponent.h"

namespace engine {

class PhysicsScene;

// Which sides of the capsule touched something during the last move (bit set).
enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

class CharacterController : public PhysicsComponent<CharacterController> {
public:
    float Height = 1.8f;        // metres, end to end
    float Radius = 0.35f;       // metres
    Vector3 Center{0, 0.9f, 0}; // capsule centre in the object's local space
    float SlopeLimit = 45.0f;   // degrees: steeper ground counts as a wall
    float StepOffset = 0.3f;    // metres: higher obstacles block
    float SkinWidth = 0.02f;    // metres kept free around the capsule

    // Moves the object by motion (metres, world) at once. Returns the sides that touched.
    CollisionFlags Move(Vector3 motion);
    // Walks at a horizontal speed (m/s) for this step's delta time, falling under gravity.
    // Returns whether it stands on ground afterwards.
    bool SimpleMove(Vector3 speed);
    bool IsGrounded() const { return Grounded; }
    Vector3 Velocity() const { return LastVelocity; } // m/s of the last move

private:
    friend class PhysicsScene;
    bool Grounded = false;
    float FallSpeed = 0; // m/s downwards, for SimpleMove
    Vector3 LastVelocity;
};

} // namespace engine
