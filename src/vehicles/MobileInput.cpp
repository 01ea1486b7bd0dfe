/*
 * Gathers the touch controls into one VehicleControls, and passes gear changes and dashboard
 * presses to the target truck. The pedals work the same in every mode; Mode picks the steering
 * source. Update moves the wheel and emulated tilt over time, and Read reports them without
 * changing anything. With no target, gear changes and default button actions do nothing.
 */
#include "vehicles/MobileInput.h"

#include "vehicles/TruckController.h"

namespace game {

MobileInput::MobileInput() {
    // The listener keeps this object's address, so the object must stay where it was built. It
    // looks the truck up at each change, so SetTarget needs no new listener.
    Gear.AddListener([this](GearPosition position) {
        if (TruckController* truck = Target()) truck->ApplyGearPosition(position);
    });
}

void MobileInput::SetTarget(TruckController* truck) {
    Truck = truck;
}

TruckController* MobileInput::Target() const {
    return Truck.Get();
}

VehicleControls MobileInput::Read() const {
    VehicleControls c;
    c.Throttle = Gas.Value();
    c.Brake = Brake.Value();
    c.Handbrake = Handbrake.IsPressed();
    switch (Mode) {
    case MobileInputMode::TouchButtons:
        c.Steer = RightArrow.Value() - LeftArrow.Value();
        c.SteerIsDigital = true;
        break;
    case MobileInputMode::SteeringWheel:
        c.Steer = Wheel.Steer();
        break;
    case MobileInputMode::Tilt:
        c.Steer = Tilt.Steer();
        break;
    }
    return c;
}

void MobileInput::Update(float seconds, bool leftKey, bool rightKey) {
    Wheel.Update(seconds);
    if (Mode == MobileInputMode::Tilt && !HasTiltSensor)
        Tilt.Emulate(leftKey || LeftArrow.IsPressed(), rightKey || RightArrow.IsPressed(), seconds);
}

void MobileInput::Press(DashboardButton button) {
    if (OnPress) OnPress(button, false);
    auto it = Handlers.find(button);
    // An empty handler counts as none, so setting one brings the default back.
    if (it != Handlers.end() && it->second)
        it->second();
    else
        RunDefault(button);
    if (OnPress) OnPress(button, true);
}

void MobileInput::SetHandler(DashboardButton button, std::function<void()> handler) {
    Handlers[button] = std::move(handler);
}

void MobileInput::RunDefault(DashboardButton button) {
    TruckController* truck = Target();
    if (!truck) return;
    using Lights = TruckController::Indicators;
    auto toggle = [truck](Lights lights) {
        // Pressing the lit side again switches it off; pressing another goes straight to that one.
        truck->SetIndicators(truck->IndicatorState() == lights ? Lights::Off : lights);
    };
    switch (button) {
    case DashboardButton::StartEngine:
        truck->StartEngine();
        break;
    case DashboardButton::LeftIndicator:
        toggle(Lights::Left);
        break;
    case DashboardButton::RightIndicator:
        toggle(Lights::Right);
        break;
    case DashboardButton::HazardLights:
        toggle(Lights::All);
        break;
    case DashboardButton::Headlights:
    case DashboardButton::Camera:
        break;
    }
}

} // namespace game
