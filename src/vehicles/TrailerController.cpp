/*
 * Gives the trailer its own raycast vehicle and brakes it from the pedal value the truck last
 * stored. The wheels can come and go while the component stays enabled, because each physics step
 * checks the WheelColliders object again and makes or drops them. Both update methods therefore
 * have to cope with having no wheels.
 */
#include "vehicles/TrailerController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/VehicleWheels.h"

#include <algorithm>

namespace game {

using namespace engine;

bool TrailerController::WheelsWanted() const {
    GameObject* colliders = WheelColliders.Get();
    return !colliders || colliders->ActiveInHierarchy();
}

void TrailerController::OnEnable() {
    if (WheelsWanted()) MakeWheels();
}

void TrailerController::OnDisable() {
    Wheels.reset();
}

void TrailerController::MakeWheels() {
    auto* body = GetGameObject().GetComponent<Rigidbody>();
    PhysicsScene* physics = PhysicsScene::Of(GetWorld());
    if (!body) {
        Log::Warning("TrailerController on '" + GetGameObject().Name +
                     "' has no Rigidbody; it has no wheels");
        return;
    }
    if (!physics) return;
    Wheels = physics->CreateVehicle(*body);
    // Part of the trailer's weight rests on the truck: its own wheels carry about two thirds.
    int count = static_cast<int>(Settings.Axles.size()) * 2;
    // Two axles give 4 wheels, counted here as 4 * 3 / 2 = 6, so the trailer's own wheels take
    // four of six even shares.
    int evenLoadCount = std::max(1, count * 3 / 2);
    for (const AxleSettings& axle : Settings.Axles)
        for (float side : {-1.0f, 1.0f}) {
            WheelSetup w = MakeWheelSetup(Settings.Suspension, Settings.WheelRadius, evenLoadCount);
            w.Position = {side * axle.HalfTrack, w.Position.y, axle.Z};
            w.Steered = axle.Steered;
            Wheels->AddWheel(w);
        }
}

void TrailerController::FixedUpdate() {
    bool wanted = WheelsWanted();
    if (wanted && !Wheels) MakeWheels();
    if (!wanted) Wheels.reset();
    if (!Wheels) return;
    // A light drag for when the brake is off: one percent of the weight, so 5000 kg on 4 wheels
    // gives about 123 N each.
    float rolling = 0.01f * Settings.Mass * 9.81f / static_cast<float>(std::max(1, Wheels->WheelCount()));
    float pedal = ParkingBrake ? 1.0f : BrakePedal;
    for (int i = 0; i < Wheels->WheelCount(); ++i)
        Wheels->SetBrake(i, pedal > 0.01f ? Settings.BrakeForce * pedal : rolling);
}

void TrailerController::Update() {
    if (!Wheels) return;
    PlaceWheelVisuals(*Wheels, WheelVisuals, GetTransform().Rotation());
}

} // namespace game
