#pragma once
// A body moved by the physics world: its colliders (on its object and on children without a
// body of their own) give it a shape, its mass gives it inertia. The physics world writes its
// pose back to the object's transform after each step, and reads a pose that game code set.
// The settings below are live: a change takes effect at the next physics step.

#include "platform/engine/Math.h"
#include "platform/physics/PhysicsComponent.h"

namespace engine {

class PhysicsScene;

// Axes a body may not move along or turn about, in world space.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

// What the physics world and the body exchange between steps.
struct RigidbodySync {
    Vector3 Velocity;        // m/s, world
    Vector3 AngularVelocity; // rad/s, world
    bool VelocityChanged = false;
    Vector3 Force;         // N, accumulated until the next step
    Vector3 Impulse;       // N s, accumulated until the next step
    Vector3 Torque;        // N m, accumulated until the next step
    bool Sleeping = false; // as of the last step
    bool WakeRequested = false;
};

class Rigidbody : public PhysicsComponent<Rigidbody> {
public:
    Rigidbody() = default;
    explicit Rigidbody(float mass) : Mass(mass) {}

    float Mass = 1.0f; // kg
    float Drag = 0.0f; // linear damping, fraction of velocity lost per second
    float AngularDrag = 0.05f;
    bool UseGravity = true;
    // Moved only by its transform (game code or animation); pushes other bodies, is not pushed.
    bool IsKinematic = false;
    RigidbodyConstraints Constraints = RigidbodyConstraints::None;
    Vector3 CenterOfMass; // metres, in the object's local space

    Vector3 Velocity() const { return Sync.Velocity; }
    void SetVelocity(Vector3 metresPerSecond);
    Vector3 AngularVelocity() const { return Sync.AngularVelocity; }
    void SetAngularVelocity(Vector3 radiansPerSecond);
    // Force applied evenly over the next physics step, at the centre of mass.
    void AddForce(Vector3 newtons) { Sync.Force += newtons; }
    void AddImpulse(Vector3 newtonSeconds) { Sync.Impulse += newtonSeconds; }
    void AddTorque(Vector3 newtonMetres) { Sync.Torque += newtonMetres; }
    Vector3 WorldCenterOfMass() const;
    // A body that has rested for a while sleeps and costs nearly nothing a step; it wakes when
    // touched by a moving body, pushed, placed or given a velocity, a force or a new setting.
    // True when the last step left it asleep.
    bool IsSleeping() const { return Sync.Sleeping; }
    // Wakes the body at the next step.
    void WakeUp() { Sync.WakeRequested = true; }

private:
    friend class PhysicsScene;
    RigidbodySync Sync;
};

} // namespace engine
