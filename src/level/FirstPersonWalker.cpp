#include "level/FirstPersonWalker.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/vehicles/DrivingInput.h"

namespace game {

void FirstPersonWalker::FixedUpdate() {
    auto* capsule = GetGameObject().GetComponent<engine::CharacterController>();
    auto* input = GetWorld().FindService<engine::DrivingInput>();
    if (!capsule || !input) return;
    // The driving controls read as walking: throttle forward, brake back, steer turns.
    engine::VehicleControls asked = input->Read();
    float dt = engine::Time::FixedDeltaTime();
    engine::Transform& t = GetTransform();
    t.LocalRotation =
        engine::Quaternion::AngleAxis(asked.Steer * TurnSpeed * dt, engine::Vector3::Up()) * t.LocalRotation;
    float walk = asked.Throttle - asked.Brake;
    capsule->SimpleMove(t.Forward() * (walk * WalkSpeed));
}

} // namespace game
