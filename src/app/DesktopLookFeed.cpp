#include "app/DesktopLookFeed.h"

#include "vehicles/LookInput.h"

namespace app {

using engine::sdl::DesktopEvent;
using engine::sdl::GamepadAxis;
using Kind = DesktopEvent::Kind;

bool DesktopLookFeed::Handle(const DesktopEvent& event, game::LookInput& look, bool onTheView) {
    if (!look.WantsMouse) DragPointer = NoDrag; // in the truck, or frozen under a panel
    switch (event.Type) {
    case Kind::PointerDown:
        // One pointer drags at a time: another finger meanwhile presses the on-screen controls.
        if (DragPointer != NoDrag || !look.WantsMouse || !onTheView) return false;
        DragPointer = event.PointerId;
        return true;
    case Kind::PointerMove:
        if (event.PointerId != DragPointer) return false;
        look.AddMouseMotion(event.DX, event.DY);
        return true;
    case Kind::PointerUp:
        if (event.PointerId != DragPointer) return false;
        DragPointer = NoDrag;
        return true; // the end of a drag clicks nothing it ends over
    case Kind::GamepadAxisMoved:
        if (event.Axis == GamepadAxis::RightX)
            StickX = event.AxisValue;
        else if (event.Axis == GamepadAxis::RightY)
            StickY = event.AxisValue;
        else
            return false;
        look.SetGamepadLook(StickX, StickY);
        return true;
    case Kind::GamepadRemoved:
    case Kind::FocusLost:
        DragPointer = NoDrag;
        StickX = StickY = 0;
        look.ReleaseAll();
        return false;
    default:
        return false;
    }
}

} // namespace app
