/*
 * Gathers mouse movement between takes and holds the latest stick tilt; Take turns both into
 * degrees.
 */
#include "vehicles/LookInput.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace engine;
namespace {

// A stick's value past its dead zone, rescaled to reach 1 at full tilt.
float PastDeadZone(float value) {
    float magnitude = std::fabs(value);
    if (magnitude <= LookInput::StickDeadZone) return 0;
    // A tilt of 0.575 gives 0.425 / 0.85 = 0.5, so turning starts from zero at the zone's edge
    // without a jump.
    float scaled = std::min((magnitude - LookInput::StickDeadZone) / (1 - LookInput::StickDeadZone), 1.0f);
    return value < 0 ? -scaled : scaled;
}

} // namespace

void LookInput::AddMouseMotion(float dx, float dy) {
    Mouse.x += dx;
    Mouse.y += dy;
}

void LookInput::SetGamepadLook(float x, float y) {
    Stick = {PastDeadZone(x), PastDeadZone(y)};
}

void LookInput::ReleaseAll() {
    Mouse = {};
    Stick = {};
}

Vector2 LookInput::Take(float stickSeconds) {
    Vector2 turn{Mouse.x * DegreesPerPixel + Stick.x * StickDegreesPerSecond * stickSeconds,
                 -(Mouse.y * DegreesPerPixel + Stick.y * StickDegreesPerSecond * stickSeconds)};
    // Movement is spent once taken, while the stick is a held position and keeps turning until it
    // is set again or released.
    Mouse = {};
    return turn;
}

} // namespace game
