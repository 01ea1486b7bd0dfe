/*
 * Turns a finger's path round the wheel into an angle by adding up the changes of bearing between
 * drags. A press inside the radius must come first, as drags without it are ignored; once
 * released, Update brings the angle back to zero.
 */
#include "vehicles/SteeringWheelControl.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace engine;
namespace {
constexpr float RadToDeg = 180.0f / 3.14159265358979f;
}

void SteeringWheelControl::Reinitialise(Vector2 centre, float radius) {
    WheelCentre = centre;
    Radius = std::max(1.0f, radius);
    Held = false;
    Angle = 0;
}

float SteeringWheelControl::Bearing(Vector2 from, Vector2 to) {
    // Screen y grows upwards (as on the canvas); a clockwise drag raises the bearing.
    return std::atan2(to.x - from.x, to.y - from.y) * RadToDeg;
}

void SteeringWheelControl::PointerDown(Vector2 position) {
    Vector2 d = position - WheelCentre;
    if (std::sqrt(d.x * d.x + d.y * d.y) > Radius) return;
    Held = true;
    LastBearing = Bearing(WheelCentre, position);
}

void SteeringWheelControl::PointerDrag(Vector2 position) {
    if (!Held) return;
    Vector2 d = position - WheelCentre;
    if (std::sqrt(d.x * d.x + d.y * d.y) < Radius * 0.1f) return; // too near the hub to tell a direction
    float bearing = Bearing(WheelCentre, position);
    float change = bearing - LastBearing;
    // Crossing the bottom of the wheel jumps the bearing by a full turn: 170 to -170 reads as -340
    // and becomes +20.
    if (change > 180) change -= 360;
    if (change < -180) change += 360;
    Angle = std::clamp(Angle + change, -MaxAngle, MaxAngle);
    // Moves on even while the angle is at its limit, so dragging back takes effect at once.
    LastBearing = bearing;
}

void SteeringWheelControl::PointerUp() {
    Held = false;
}

void SteeringWheelControl::Update(float seconds) {
    if (Held) return;
    float step = ReturnSpeed * seconds;
    Angle = std::fabs(Angle) <= step ? 0 : Angle - std::copysign(step, Angle);
}

} // namespace game
