#pragma once
// The on-screen steering wheel: grabbed inside its circle and turned by dragging around its
// centre; let go, it turns back to the middle. After the wheel's widget moves (another side of
// the screen), Reinitialise gives it its new centre so dragging works from there.

#include "platform/engine/Math.h"

namespace game {

class SteeringWheelControl {
public:
    float MaxAngle = 270.0f;    // degrees of wheel turn either way for full lock
    float ReturnSpeed = 540.0f; // degrees per second back to the middle when let go

    // Centre and radius in screen pixels, y upwards, as the UI's pointer reports them.
    void Reinitialise(engine::Vector2 centre, float radius);
    engine::Vector2 Centre() const { return WheelCentre; }

    void PointerDown(engine::Vector2 position);
    void PointerDrag(engine::Vector2 position);
    void PointerUp();
    // Turns back towards the middle while released; real seconds.
    void Update(float seconds);

    bool IsHeld() const { return Held; }
    float AngleDegrees() const { return Angle; }     // positive turns right
    float Steer() const { return Angle / MaxAngle; } // -1..1

private:
    static float Bearing(engine::Vector2 from, engine::Vector2 to);

    engine::Vector2 WheelCentre{300, 250};
    float Radius = 160.0f;
    bool Held = false;
    float Angle = 0;
    float LastBearing = 0;
};

} // namespace game
