/*
 * Turns each key press, pad press or stick push into at most one move, press or cancel of the UI's
 * focus, and hands back the focus's own answer. The stick reports a stream of values where a key
 * reports a press, so a held flag for each axis is kept between events to make one push count
 * once. Pointer presses only clear the focus, and zoom goes straight to the pointer.
 */
#include "app/DesktopFocusFeed.h"

#include "platform/ui/UiSystem.h"

#include <cmath>

namespace app {
namespace {
using engine::FocusDirection;
using engine::sdl::DesktopEvent;
using engine::sdl::DesktopKey;
using engine::sdl::GamepadAxis;
using engine::sdl::GamepadButton;
using Kind = DesktopEvent::Kind;

bool Move(engine::UiSystem& ui, FocusDirection direction) {
    return ui.Focus().Move(ui, direction);
}
} // namespace

bool DesktopFocusFeed::Handle(const DesktopEvent& event, engine::UiSystem& ui) {
    switch (event.Type) {
    case Kind::KeyDown:
        return Key(event, ui);
    case Kind::GamepadButtonDown:
        return Button(event, ui);
    case Kind::GamepadAxisMoved:
        return Stick(event, ui);
    case Kind::PointerDown:
        ui.Focus().Clear(); // the pointer took over; the halo goes until the next key
        // False leaves the click itself unclaimed, although the focus was cleared.
        return false;
    case Kind::Zoom:
        ui.Pointer().AddZoom(event.AxisValue);
        return true;
    default:
        return false;
    }
}

bool DesktopFocusFeed::Key(const DesktopEvent& event, engine::UiSystem& ui) {
    switch (event.Key) {
    case DesktopKey::Up:
        return Move(ui, FocusDirection::Up);
    case DesktopKey::Down:
        return Move(ui, FocusDirection::Down);
    case DesktopKey::Left:
        return Move(ui, FocusDirection::Left);
    case DesktopKey::Right:
        return Move(ui, FocusDirection::Right);
    // A held key repeats moves, but never a press.
    case DesktopKey::Enter:
    case DesktopKey::Space:
        return !event.Repeat && ui.Focus().Press(ui);
    case DesktopKey::Escape:
        return !event.Repeat && ui.Focus().Cancel(ui);
    default:
        return false;
    }
}

bool DesktopFocusFeed::Button(const DesktopEvent& event, engine::UiSystem& ui) {
    switch (event.Button) {
    case GamepadButton::DpadUp:
        return Move(ui, FocusDirection::Up);
    case GamepadButton::DpadDown:
        return Move(ui, FocusDirection::Down);
    case GamepadButton::DpadLeft:
        return Move(ui, FocusDirection::Left);
    case GamepadButton::DpadRight:
        return Move(ui, FocusDirection::Right);
    case GamepadButton::A:
        return ui.Focus().Press(ui);
    case GamepadButton::B:
        return ui.Focus().Cancel(ui);
    default:
        return false;
    }
}

bool DesktopFocusFeed::Stick(const DesktopEvent& event, engine::UiSystem& ui) {
    bool horizontal = event.Axis == GamepadAxis::LeftX;
    if (!horizontal && event.Axis != GamepadAxis::LeftY) return false;
    // A reference, so the writes below reach the flag of this axis; with two flags, a diagonal
    // push can move once each way.
    bool& held = horizontal ? StickXHeld : StickYHeld;
    float v = event.AxisValue;
    // The gap between the two limits keeps a trembling stick from moving twice: 0.7, 0.5, 0.65
    // moves once, because 0.5 is not under 0.3. Only after a value such as 0.2 does the next push
    // count.
    if (held) {
        if (std::abs(v) < StickRelease) held = false;
        return false;
    }
    if (std::abs(v) < StickPress) return false;
    // Set whatever Move returns, so a push that finds no button to go to is not tried again with
    // every further stick event.
    held = true;
    // The stick's up is negative.
    FocusDirection direction = horizontal ? (v > 0 ? FocusDirection::Right : FocusDirection::Left)
                                          : (v > 0 ? FocusDirection::Down : FocusDirection::Up);
    return Move(ui, direction);
}

} // namespace app
