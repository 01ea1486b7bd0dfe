#pragma once
// The trailer's own behaviour: its wheels on the raycast vehicle of the body on its object,
// braked with the truck that tows it. Disabled while the trailer is parked (it is then held by
// its body's constraints); enabled when it is hitched. The wheels touch the ground only while
// the WheelColliders object, when set, is active.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/RaycastVehicle.h"
#include "vehicles/TrailerSettings.h"

#include <memory>
#include <vector>

namespace game {

class TrailerController : public engine::Component {
public:
    TrailerController() = default;
    explicit TrailerController(TrailerSettings settings) : Settings(std::move(settings)) {}

    TrailerSettings Settings; // read when the wheels are made
    engine::Ref<engine::GameObject> WheelColliders;
    std::vector<engine::Ref<engine::GameObject>> WheelVisuals; // one per wheel, in wheel order

    // The truck's brake pedal, 0..1; held until changed.
    void SetBrake(float pedal) { BrakePedal = pedal; }
    // A parked trailer's own brakes: while on, its wheels brake fully whatever the pedal says.
    bool ParkingBrake = false;
    engine::RaycastVehicle* Vehicle() const { return Wheels.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool WheelsWanted() const;
    void MakeWheels();

    std::unique_ptr<engine::RaycastVehicle> Wheels;
    float BrakePedal = 0;
};

} // namespace game
