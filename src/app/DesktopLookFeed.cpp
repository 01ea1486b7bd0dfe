/*
 * Sorts window events into those the look uses up and those others may still see. Handle judges
 * pointer events and Escape by Held, which Holds decides anew on each call and Escape clears in
 * between. Stick movement is taken whether or not the mouse is held.
 */
#include "app/DesktopLookFeed.h"

#include "vehicles/LookInput.h"

namespace app {

using engine::sdl::DesktopEvent;
using engine::sdl::DesktopKey;
using engine::sdl::GamepadAxis;
using Kind = DesktopEvent::Kind;

bool DesktopLookFeed::Handle(const DesktopEvent& event, game::LookInput& look) {
    switch (event.Type) {
    // Fingers press the on-screen controls whether or not the mouse is held for looking.
    case Kind::PointerMove:
        if (!Held || event.PointerId != 0) return false;
        look.AddMouseMotion(event.DX, event.DY);
        return true;
    case Kind::PointerDown:
    case Kind::PointerUp:
        return Held && event.PointerId == 0; // the hidden pointer presses nothing
    case Kind::KeyDown:
        if (!Held || event.Key != DesktopKey::Escape || event.Repeat) return false;
        LetGo = true;
        Held = false;
        return true;
    case Kind::GamepadAxisMoved:
        if (event.Axis == GamepadAxis::RightX)
            StickX = event.AxisValue;
        else if (event.Axis == GamepadAxis::RightY)
            StickY = event.AxisValue;
        else
            return false;
        // An event carries one axis, so the other's last value is sent along with it.
        look.SetGamepadLook(StickX, StickY);
        return true;
    case Kind::GamepadRemoved:
    case Kind::FocusLost:
        // Zeroed, or the next event of one axis would bring back the other's old value.
        StickX = StickY = 0;
        look.ReleaseAll();
        return false;
    default:
        return false;
    }
}

bool DesktopLookFeed::Holds(const game::LookInput& look, bool focused) {
    if (!look.WantsMouse) LetGo = false; // the next walk holds it again
    Held = look.WantsMouse && focused && !LetGo;
    return Held;
}

} // namespace app
