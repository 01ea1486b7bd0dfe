#pragma once
// The on-screen driving controls of the phone-style screen and which of them steer: touch
// buttons (accelerator, brake, left and right arrows), the steering wheel, or device tilt. It
// also holds the gear lever and the dashboard buttons, and the truck they act on. The screen's
// widgets forward pointer events here; a world service.

#include "platform/engine/Ref.h"
#include "vehicles/GearSlider.h"
#include "vehicles/PedalButton.h"
#include "vehicles/SteeringWheelControl.h"
#include "vehicles/TiltSteering.h"
#include "vehicles/VehicleControls.h"

#include <functional>
#include <map>

namespace game {

class TruckController;

// The stored control-type setting uses these codes.
enum class MobileInputMode { TouchButtons = 0, SteeringWheel = 1, Tilt = 2 };

// Headlights and Camera have no driving-layer default: they do something only where the game
// sets a handler (its headlights and camera buttons).
enum class DashboardButton { StartEngine, LeftIndicator, RightIndicator, HazardLights, Headlights, Camera };

class MobileInput {
public:
    MobileInput();

    MobileInputMode Mode = MobileInputMode::TouchButtons;
    PedalButton Gas, Brake, LeftArrow, RightArrow, Handbrake;
    SteeringWheelControl Wheel;
    TiltSteering Tilt;
    GearSlider Gear;
    // Whether a real tilt sensor feeds Tilt; without one the steer keys emulate it.
    bool HasTiltSensor = false;

    // The truck the controls drive: the one enabled last.
    void SetTarget(TruckController* truck);
    TruckController* Target() const;

    // The controls of the current mode; emulated tilt leans with the arrow buttons too.
    VehicleControls Read() const;
    // Once a frame, real seconds: the released wheel turns back, emulated tilt leans.
    void Update(float seconds, bool leftKey, bool rightKey);

    // A press of a dashboard button runs its handler: the game's, if it set one, else the
    // driving layer's own (start the engine, switch the indicators).
    void Press(DashboardButton button);
    // Told of every dashboard press before it runs (done false) and after (done true); a drive
    // recorder listens.
    std::function<void(DashboardButton, bool done)> OnPress;
    void SetHandler(DashboardButton button, std::function<void()> handler);
    void RunDefault(DashboardButton button);

private:
    engine::Ref<TruckController> Truck;
    std::map<DashboardButton, std::function<void()>> Handlers;
};

} // namespace game
