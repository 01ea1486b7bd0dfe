/*
 * Takes a trailer in tow in two stages, with the Trailer reference as the switch between searching
 * and towing. While it is empty, physics steps cast the ray; a tagged hit fills it, which ends the
 * search and wakes the trailer's joint, wheels and controller. A delayed call then moves the
 * joint's anchor and stills the body.
 */
#include "level/TrackCoupling.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/TrailerController.h"
#include "vehicles/TruckController.h"
#include "vehicles/VehicleBuilder.h"

namespace game {

using namespace engine;

void TrackCoupling::FixedUpdate() {
    if (Trailer || !Truck) return;
    RaycastHit hit;
    const Transform& t = GetTransform();
    if (!Physics::Raycast(t.Position(), -t.Forward(), RayCastDistance, hit)) return;
    if (hit.HitObject->Tag != VehicleBuilder::TrailerTag) return;
    AttachPoint = hit.HitObject;
    // The collider hit is only the coupling point. Attach looks for the joint, body and controller
    // on the object it is given, so they must sit on the root of that hierarchy.
    Attach(hit.HitObject->GetTransform().Root().GetGameObject());
}

void TrackCoupling::Attach(GameObject& trailer) {
    Trailer = &trailer;
    if (auto* joint = trailer.GetComponent<ConfigurableJoint>()) joint->ConnectedBody = Truck->Body();
    if (auto* body = trailer.GetComponent<Rigidbody>()) body->Constraints = RigidbodyConstraints::None;
    if (auto* controller = trailer.GetComponent<TrailerController>()) {
        if (GameObject* wheels = controller->WheelColliders.Get()) wheels->SetActive(true);
        controller->SetEnabled(true);
        Truck->SetTrailer(controller);
    }
    trailer.GetTransform().SetParent(&Truck->GetTransform(), true);
    Invoke("SetTrailerPosition", 1.5f, [this] { SetTrailerPosition(); });
}

void TrackCoupling::SetTrailerPosition() {
    GameObject* trailer = Trailer.Get();
    if (!trailer) return; // gone before it settled: nothing left to place
    if (auto* joint = trailer->GetComponent<ConfigurableJoint>()) {
        joint->AutoConfigureConnectedAnchor = false;
        joint->ConnectedAnchor = TowingAnchor;
    }
    if (auto* body = trailer->GetComponent<Rigidbody>()) {
        // Speed and spin are dropped as the anchor changes, so motion gathered during the delay is
        // not carried into the towing position.
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    if (ChaseCamera* camera = Camera.Get()) {
        camera->TpsDistance = TowDistance;
        camera->TpsHeight = TowHeight;
    }
    if (GameObject* point = AttachPoint.Get()) point->SetActive(false);
}

} // namespace game
