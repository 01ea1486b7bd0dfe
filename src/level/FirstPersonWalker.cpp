#include "level/FirstPersonWalker.h"

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/CharacterController.h"
#include "vehicles/DrivingInput.h"
#include "vehicles/LookInput.h"

#include <algorithm>

namespace game {

void FirstPersonWalker::Update() {
    auto* look = GetWorld().FindService<LookInput>();
    if (!look) return;
    // The mouse looks while the character walks; a frozen game (a panel, the pause) lets it go.
    const bool walking = engine::Time::Scale() > 0;
    look->WantsMouse = walking;
    engine::Vector2 turn = look->Take(engine::Time::DeltaTime());
    if (!walking) return;
    engine::Transform& t = GetTransform();
    t.LocalRotation = engine::Quaternion::AngleAxis(turn.x, engine::Vector3::Up()) * t.LocalRotation;
    HeadPitch = std::clamp(HeadPitch + turn.y, -MaxPitch, MaxPitch);
    if (Head) Head->GetTransform().LocalRotation = engine::Quaternion::Euler(-HeadPitch, 0, 0);
}

void FirstPersonWalker::FixedUpdate() {
    auto* capsule = GetGameObject().GetComponent<engine::CharacterController>();
    auto* input = GetWorld().FindService<DrivingInput>();
    if (!capsule || !input) return;
    // The driving controls read as walking: throttle forward, brake back, steer turns.
    VehicleControls asked = input->Read();
    float dt = engine::Time::FixedDeltaTime();
    engine::Transform& t = GetTransform();
    t.LocalRotation =
        engine::Quaternion::AngleAxis(asked.Steer * TurnSpeed * dt, engine::Vector3::Up()) * t.LocalRotation;
    float walk = asked.Throttle - asked.Brake;
    capsule->SimpleMove(t.Forward() * (walk * WalkSpeed));
}

// In the truck (or gone) the character looks no more: the window lets the mouse go.
void FirstPersonWalker::OnDisable() {
    if (auto* look = GetWorld().FindService<LookInput>()) {
        look->WantsMouse = false;
        look->Take(0);
    }
}

} // namespace game
