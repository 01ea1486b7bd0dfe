#pragma once
// The driving camera: follows a target truck from behind at a third-person distance and
// height, turning with it smoothly and looking at it. It moves its own object, which carries
// the engine::Camera. It moves on scaled time, so it stands still while the game is paused.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace game {

class TruckController;

class ChaseCamera : public engine::Component {
public:
    engine::Ref<TruckController> Target;
    float TpsDistance = 10.0f;    // metres behind the target
    float TpsHeight = 3.5f;       // metres above the target
    float LookHeight = 1.5f;      // metres above the target's origin that the camera looks at
    float RotationDamping = 3.0f; // per second: how fast the camera swings round behind
    float HeightDamping = 4.0f;   // per second
    float DistanceDamping = 2.0f; // per second: how fast a new distance is taken up
    // Per second: how fast the camera takes up a change of the target's speed, so that the jolt
    // of a gear change (the drive cut for a moment) shows as an easy sway, not a lurch; and how
    // fast it is drawn back onto the target, so that it never drifts off it.
    float SurgeDamping = 3.0f;
    float AnchorPull = 2.0f;
    // Looking back: the camera swings round ahead of the target and looks down past it at a
    // point LookBackFocus behind it, from LookBackDistance ahead and LookBackHeight up
    // (reversing onto something behind the truck). The third-person distance and height are
    // kept for when it swings back.
    bool LookBack = false;
    float LookBackDistance = 6.0f; // metres ahead of the target
    float LookBackHeight = 10.0f;  // metres above the target
    float LookBackFocus = 5.0f;    // metres behind the target

    void SetTarget(TruckController* truck);
    // Jumps straight behind the target, as when the camera is switched on.
    void SnapToTarget();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Follow(float dt);
    // Moves the point the camera follows after the target's position.
    void EaseAnchor(engine::Vector3 target, float dt);

    float Yaw = 0;      // degrees
    float Height = 0;   // metres above the target
    float Distance = 0; // metres behind the target
    float Focus = 0;    // metres behind the target that the camera looks at
    bool Placed = false;
    engine::Vector3 Anchor, AnchorVelocity; // the eased target position (metres) and its speed (m/s)
    engine::Vector3 LastTarget;
};

} // namespace game
