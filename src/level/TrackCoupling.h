#pragma once
// The test track's trailer coupling, on the truck's coupling point: a 0.1 m ray backwards each
// physics step; when it meets a collider tagged "Trailer", the trailer is joined to the truck,
// released and towed, and 1.5 s later set on its towing anchor with the camera backed off and
// the trailer's coupling point switched off.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
} // namespace engine
namespace game {

class ChaseCamera;
class TruckController;

class TrackCoupling : public engine::Component {
public:
    engine::Ref<TruckController> Truck;
    engine::Ref<ChaseCamera> Camera;
    float RayCastDistance = 0.1f;
    engine::Vector3 TowingAnchor;                // the kingpin's place on the truck, truck's local space
    float TowDistance = 16.0f, TowHeight = 5.5f; // the camera while towing

    bool IsAttached() const { return static_cast<bool>(Trailer); }

protected:
    void FixedUpdate() override;

private:
    void Attach(engine::GameObject& trailer);
    void SetTrailerPosition();

    engine::Ref<engine::GameObject> Trailer;     // the coupled trailer; empty once it is gone
    engine::Ref<engine::GameObject> AttachPoint; // the trailer's coupling point
};

} // namespace game
