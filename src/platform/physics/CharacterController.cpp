/*
 * Moves a character through the physics scene and measures the velocity it reached. SimpleMove
 * turns a speed into one step's motion and hands it to Move, which updates the grounded state that
 * the next SimpleMove starts from.
 */
#include "platform/physics/CharacterController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {

CollisionFlags CharacterController::Move(Vector3 motion) {
    Vector3 before = GetTransform().Position();
    CollisionFlags flags = CollisionFlags::None;
    if (Scene && IsActiveAndEnabled()) {
        flags = Scene->MoveCharacter(*this, motion, Grounded);
    } else {
        GetTransform().SetPosition(before + motion);
        Grounded = false;
    }
    float dt = Time::DeltaTime();
    // Measured from the positions, so a blocked move reads slower than asked; a zero delta time
    // gives zero velocity instead of a division by zero.
    LastVelocity = dt > 0 ? (GetTransform().Position() - before) / dt : Vector3{};
    return flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = Time::DeltaTime();
    // A small downward pull while grounded keeps the capsule on the ground down slopes.
    FallSpeed = Grounded ? 1.0f : FallSpeed - Physics::Gravity().y * dt;
    Move(Vector3{speed.x * dt, -FallSpeed * dt, speed.z * dt});
    if (Grounded) FallSpeed = 0;
    return Grounded;
}

} // namespace engine
