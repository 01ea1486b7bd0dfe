#pragma once
// The driver's controls for one physics step, whatever they come from.

namespace game {

struct VehicleControls {
    float Throttle = 0; // 0..1
    float Brake = 0;    // 0..1
    float Steer = 0;    // -1 full left .. 1 full right
    bool Handbrake = false;
    bool SteerIsDigital = false; // from keys or arrow buttons: eased in by the truck
};

} // namespace game
