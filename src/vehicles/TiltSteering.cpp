/*
 * Keeps one tilt angle, overwritten by a reading or moved by emulated leaning, and scales it into
 * a steer.
 */
#include "vehicles/TiltSteering.h"

#include <algorithm>
#include <cmath>

namespace game {

void TiltSteering::SetDeviceTilt(float degrees) {
    Tilt = std::clamp(degrees, -90.0f, 90.0f);
}

void TiltSteering::Emulate(bool left, bool right, float seconds) {
    float step = LeanSpeed * seconds;
    if (left != right) {
        Tilt = std::clamp(Tilt + (right ? step : -step), -MaxTilt, MaxTilt);
    } else {
        // Lands on exactly zero once a step or less remains, instead of swinging past.
        Tilt = std::fabs(Tilt) <= step ? 0 : Tilt - std::copysign(step, Tilt);
    }
}

float TiltSteering::Steer() const {
    return std::clamp(Tilt / MaxTilt, -1.0f, 1.0f);
}

} // namespace game
