/*
 * Turns a parked trailer into a towed one in two stages. AttachTrailer joins it to the active
 * truck, frees its body with the brakes held, and schedules SetTrailerPosition, which moves the
 * joint's anchor, stills the body and brings up the cargo choice. The trailer's references are
 * tested before use, so an unset one skips its own step.
 */
#include "level/TrailerAttachPoint.h"

#include "level/GamePlay.h"
#include "level/LevelManager.h"

#include "core/Haptics.h"
#include "core/SoundManager.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/TrailerController.h"
#include "vehicles/TruckController.h"

namespace game {

engine::Ref<TrailerAttachPoint> TrailerAttachPoint::Instance;

void TrailerAttachPoint::Awake() {
    Instance = this;
}

void TrailerAttachPoint::AttachTrailer() {
    GamePlay* truck = GamePlay::Instance.Get();
    ENGINE_ASSERT(truck != nullptr, "a trailer couples to the active truck");
    TruckController* driver = truck->Truck();
    if (AttachingJoint && driver) AttachingJoint->ConnectedBody = driver->Body();
    if (RootRigidbody) RootRigidbody->Constraints = engine::RigidbodyConstraints::None;
    if (WheelColliders) WheelColliders->SetActive(true);
    if (TrailerComponent) {
        // The trailer's own brakes hold until it is positioned, so a truck that backs onto it
        // stops with it instead of shoving the free trailer on.
        TrailerComponent->ParkingBrake = true;
        TrailerComponent->SetEnabled(true);
        if (driver) driver->SetTrailer(TrailerComponent.Get());
    }
    // The trailer's own object (its body's), not the scene root above it, goes under the truck.
    engine::Transform& trailer = RootRigidbody ? RootRigidbody->GetTransform() : GetTransform().Root();
    trailer.SetParent(&truck->GetTransform(), true);
    if (PickPoint) PickPoint->SetActive(false);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayTrailerAttachedSound();
    Haptics::Pulse(Haptics::CouplingMilliseconds);
    // Set at once: for the next 1.5 seconds the truck counts as coupled while the trailer is still
    // braked and not yet on its anchor.
    truck->IsTrailerAttached = true;
    Invoke("SetTrailerPosition", PositioningDelay, [this] { SetTrailerPosition(); });
}

void TrailerAttachPoint::SetTrailerPosition() {
    if (AttachingJoint) {
        AttachingJoint->AutoConfigureConnectedAnchor = false;
        AttachingJoint->ConnectedAnchor = TractorConnectedAnchor;
    }
    // This ends the hold begun in AttachTrailer; without the delayed call the trailer would be
    // towed with its parking brake on.
    if (TrailerComponent) TrailerComponent->ParkingBrake = false;
    if (RootRigidbody) {
        RootRigidbody->SetVelocity({});
        RootRigidbody->SetAngularVelocity({});
    }
    if (DrivingCamera) {
        DrivingCamera->TpsDistance = TpsDistance;
        DrivingCamera->TpsHeight = TpsHeight;
    }
    if (LevelManager* level = LevelManager::Instance.Get()) level->ShowCargoSelectionPanel();
    // Comes last because the delayed call belongs to this object's component, which has no more to
    // do once the trailer is placed.
    GetGameObject().SetActive(false);
}

} // namespace game
