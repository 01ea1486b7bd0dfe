/*
 * Eases a camera along behind a truck: LateUpdate snaps it into place the first time and follows
 * from then on. Yaw, height, distance and focus are eased separately, and so is the point being
 * followed, which softens sudden changes of the truck's speed. Clearing Placed, on a new target or
 * on enabling, brings the snap back.
 */
#include "vehicles/ChaseCamera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "vehicles/TruckController.h"

#include <cmath>

namespace game {

using namespace engine;
namespace {

constexpr float RadToDeg = 180.0f / 3.14159265358979f;

float YawOf(Vector3 forward) {
    return std::atan2(forward.x, forward.z) * RadToDeg;
}

// Exponential approach of a damping rate over dt: frame-rate independent.
float Approach(float from, float to, float rate, float dt) {
    return from + (to - from) * (1.0f - std::exp(-rate * dt));
}

float ApproachAngle(float from, float to, float rate, float dt) {
    // Turning from 170 to -170 gives -340 + 540 = 200, and less 180 leaves 20, so the camera turns
    // 20 degrees across the seam instead of 340 back.
    float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return from + delta * (1.0f - std::exp(-rate * dt));
}

} // namespace

void ChaseCamera::SetTarget(TruckController* truck) {
    Target = truck;
    Placed = false;
}

void ChaseCamera::OnEnable() {
    Placed = false;
}

void ChaseCamera::SnapToTarget() {
    TruckController* truck = Target.Get();
    if (!truck) return;
    Yaw = YawOf(truck->GetTransform().Forward()) + (LookBack ? 180.0f : 0.0f);
    Height = LookBack ? LookBackHeight : TpsHeight;
    Distance = LookBack ? LookBackDistance : TpsDistance;
    Focus = LookBack ? LookBackFocus : 0.0f;
    Anchor = LastTarget = truck->GetTransform().Position();
    AnchorVelocity = {};
    Placed = true;
    // With a dt of 0 the easing leaves the values just set as they are, so this call just
    // positions the camera.
    Follow(0);
}

void ChaseCamera::LateUpdate() {
    if (!Target) return;
    if (!Placed) return SnapToTarget();
    Follow(Time::DeltaTime());
}

void ChaseCamera::EaseAnchor(Vector3 target, float dt) {
    // A snap arrives here with a dt of 0, which the division below could not take.
    if (dt <= 0) return;
    const Vector3 velocity = (target - LastTarget) * (1.0f / dt);
    LastTarget = target;
    // A jump (the truck put somewhere else) is no surge: the camera goes with it at once.
    constexpr float JumpSpeed = 30.0f; // m/s of sudden change
    // From rest, 1 m within 0.02 s counts as 50 m/s and so as a jump.
    if ((velocity - AnchorVelocity).Length() > JumpSpeed) {
        Anchor = target;
        AnchorVelocity = velocity;
        return;
    }
    AnchorVelocity = AnchorVelocity + (velocity - AnchorVelocity) * (1.0f - std::exp(-SurgeDamping * dt));
    Anchor = Anchor + AnchorVelocity * dt;
    // Moving by the eased speed alone would leave a lasting gap after a change of speed; this pull
    // closes it.
    Anchor = Anchor + (target - Anchor) * (1.0f - std::exp(-AnchorPull * dt));
}

void ChaseCamera::Follow(float dt) {
    const Transform& target = Target->GetTransform();
    EaseAnchor(target.Position(), dt);
    const float facing = YawOf(target.Forward()) + (LookBack ? 180.0f : 0.0f);
    Yaw = ApproachAngle(Yaw, facing, RotationDamping, dt);
    Height = Approach(Height, LookBack ? LookBackHeight : TpsHeight, HeightDamping, dt);
    Distance = Approach(Distance, LookBack ? LookBackDistance : TpsDistance, DistanceDamping, dt);
    Focus = Approach(Focus, LookBack ? LookBackFocus : 0.0f, DistanceDamping, dt);
    Vector3 behind = Quaternion::AngleAxis(Yaw, Vector3::Up()) * Vector3::Forward();
    Vector3 focus = Anchor + Vector3::Up() * LookHeight - target.Forward() * Focus;
    Transform& self = GetTransform();
    self.SetPosition(Anchor - behind * Distance + Vector3::Up() * Height);
    self.LookAt(focus);
}

} // namespace game
