#pragma once
// The primary pointer (mouse or first touch): whether it is held, where it is, and how far it
// moved since the last frame ended, as the "Mouse X" / "Mouse Y" axes. Positions are screen
// pixels from the lower-left corner. Fed by the UiSystem's pointer events.

#include "platform/engine/Math.h"

namespace engine {

class PointerInput {
public:
    // Axis units per screen pixel of movement.
    float AxisSensitivity = 0.1f;

    bool IsHeld() const { return Held; }
    Vector2 Position() const { return Where; }
    // Horizontal movement since the end of the last frame, in axis units (right positive).
    float AxisMouseX() const { return Moved.x * AxisSensitivity; }
    // Vertical movement likewise (up positive).
    float AxisMouseY() const { return Moved.y * AxisSensitivity; }
    // Zoom asked for since the end of the last frame: mouse-wheel notches or a pinch, in
    // notches (positive zooms in).
    float ZoomDelta() const { return Zoom; }

    // Feeding, by the UiSystem. A move counts towards the axes; a jump does not (a touch that
    // lands somewhere new has not moved).
    void MoveTo(Vector2 position);
    void JumpTo(Vector2 position);
    void SetHeld(bool held) { Held = held; }
    void AddZoom(float notches) { Zoom += notches; }
    // Ends the frame: the axes and the zoom start again from zero.
    void EndFrame() {
        Moved = {};
        Zoom = 0;
    }

private:
    bool Held = false;
    bool Placed = false;
    Vector2 Where;
    Vector2 Moved;
    float Zoom = 0;
};

} // namespace engine
