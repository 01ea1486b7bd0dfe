#pragma once
// On one of a trailer's coupling points (one per trailer truck, only the selected truck's is
// active). It joins the trailer to the truck that backed onto it, releases it for towing, and
// 1.5 s later sets it on its towing anchor, backs the chase camera off and opens the cargo panel.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class ConfigurableJoint;
class Rigidbody;
} // namespace engine
namespace game {

class ChaseCamera;
class TrailerController;

class TrailerAttachPoint : public engine::Component {
public:
    // The coupling point that became active last.
    static engine::Ref<TrailerAttachPoint> Instance;

    engine::Ref<engine::GameObject> WheelColliders; // inactive while parked
    engine::Ref<engine::Rigidbody> RootRigidbody;   // held by its constraints while parked
    engine::Ref<engine::ConfigurableJoint> AttachingJoint;
    engine::Ref<TrailerController> TrailerComponent; // disabled while parked
    engine::Vector3 TractorConnectedAnchor;          // the hitch on the truck, truck's local space, metres
    engine::Ref<ChaseCamera> DrivingCamera;
    engine::Ref<engine::GameObject> PickPoint; // the marker of the pick-up point
    float TpsDistance = 16.0f;                 // chase camera while towing, metres
    float TpsHeight = 5.5f;

    static constexpr float PositioningDelay = 1.5f; // seconds of game time

    void AttachTrailer();
    void SetTrailerPosition();

protected:
    void Awake() override;
};

} // namespace game
