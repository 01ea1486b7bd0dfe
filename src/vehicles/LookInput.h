#pragma once
// Where the player looks on foot, on the desktop: the mouse moved while the window holds it, and
// a gamepad's right stick. The window backend feeds it; the walking character takes the turn once
// a frame and says whether it wants the mouse, which the window then holds (relative mouse mode)
// and lets go of otherwise. A world service, beside DrivingInput.

#include "platform/engine/Math.h"

namespace game {

class LookInput {
public:
    float DegreesPerPixel = 0.15f;     // of mouse movement
    float StickDegreesPerSecond = 140; // of the right stick held over
    static constexpr float StickDeadZone = 0.15f;

    // Mouse movement while held, in window units: right and down positive.
    void AddMouseMotion(float dx, float dy);
    // The right stick, -1..1 each way: right and down positive.
    void SetGamepadLook(float x, float y);
    // Lets go of the stick and forgets movement not yet taken, as when the window loses focus.
    void ReleaseAll();

    // Degrees to turn since the last take: x to the right, y upwards. The mouse counts whole;
    // the stick for this many seconds (game seconds: nothing while the game is frozen).
    engine::Vector2 Take(float stickSeconds);

    // Whether something looks with the mouse now (the character walking). Set by it every frame
    // and cleared when it stops; the desktop holds the mouse only while this is true.
    bool WantsMouse = false;

private:
    engine::Vector2 Mouse; // window units not yet taken
    engine::Vector2 Stick; // -1..1, rescaled past the dead zone
};

} // namespace game
