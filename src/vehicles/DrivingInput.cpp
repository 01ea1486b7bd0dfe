/*
 * Keeps the latest keyboard and gamepad state and merges it into one VehicleControls when Read is
 * called. Read changes nothing, so it can be called repeatedly between setters. Throttle, brake
 * and steering are each decided on their own, so keys may steer while a trigger drives.
 */
#include "vehicles/DrivingInput.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace game {

void DrivingInput::SetKey(DrivingKey key, bool down) {
    Keys[static_cast<int>(key)] = down;
}

bool DrivingInput::IsKeyDown(DrivingKey key) const {
    return Keys[static_cast<int>(key)];
}

void DrivingInput::SetGamepadConnected(bool connected) {
    Gamepad = connected;
    // Clears the pad's values so that one plugged in again does not resume with an old trigger or
    // stick.
    if (!connected) PadSteer = PadThrottle = PadBrake = 0, PadHandbrake = false;
}

void DrivingInput::SetGamepadSteer(float stick) {
    PadSteer = std::clamp(stick, -1.0f, 1.0f);
}
void DrivingInput::SetGamepadThrottle(float trigger) {
    PadThrottle = std::clamp(trigger, 0.0f, 1.0f);
}
void DrivingInput::SetGamepadBrake(float trigger) {
    PadBrake = std::clamp(trigger, 0.0f, 1.0f);
}
void DrivingInput::SetGamepadHandbrake(bool down) {
    PadHandbrake = down;
}

void DrivingInput::ReleaseAll() {
    std::fill(std::begin(Keys), std::end(Keys), false);
    PadSteer = PadThrottle = PadBrake = 0;
    PadHandbrake = false;
}

VehicleControls DrivingInput::Read() const {
    auto key = [this](DrivingKey k) { return IsKeyDown(k); };
    VehicleControls c;
    bool up = key(DrivingKey::Up) || key(DrivingKey::W);
    bool down = key(DrivingKey::Down) || key(DrivingKey::S);
    bool left = key(DrivingKey::Left) || key(DrivingKey::A);
    bool right = key(DrivingKey::Right) || key(DrivingKey::D);
    c.Throttle = up ? 1.0f : (Gamepad ? PadThrottle : 0.0f);
    c.Brake = down || key(DrivingKey::Space) ? 1.0f : (Gamepad ? PadBrake : 0.0f);
    c.Handbrake = Gamepad && PadHandbrake;
    // Left and right held together cancel out, and the steering then falls to the stick.
    if (left != right) {
        c.Steer = right ? 1.0f : -1.0f;
        c.SteerIsDigital = true;
    } else if (Gamepad && std::fabs(PadSteer) > StickDeadZone) {
        // Rescaled past the dead zone, so a small push still steers a little.
        float sign = PadSteer < 0 ? -1.0f : 1.0f;
        // With the dead zone at 0.12, a stick at 0.56 gives 0.44 / 0.88 = 0.5, and full tilt still
        // reaches 1.
        c.Steer = sign * (std::fabs(PadSteer) - StickDeadZone) / (1.0f - StickDeadZone);
    }
    return c;
}

} // namespace game
