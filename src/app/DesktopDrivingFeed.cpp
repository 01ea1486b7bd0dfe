/*
 * Splits desktop events into two kinds of driving control. Controls that last while held (driving
 * keys, stick, triggers, the handbrake button) go to DrivingInput on press and on release, while
 * single presses move the gear lever or press a dashboard button and count only on the way down.
 * Pad axis and button events pass through Connect first, so the input knows of a pad before it
 * gets the pad's values. The number of pads is kept between events, to decide whether one is left
 * after a removal.
 */
#include "app/DesktopDrivingFeed.h"

#include "vehicles/DrivingInput.h"
#include "vehicles/MobileInput.h"

#include <algorithm>
#include <optional>

namespace app {
namespace {

using engine::sdl::DesktopEvent;
using engine::sdl::DesktopKey;
using engine::sdl::GamepadAxis;
using engine::sdl::GamepadButton;
using game::DashboardButton;
using game::DrivingKey;

// Keys listed here are taken as held controls before Key reaches its dashboard switch, so a
// dashboard action given to one of them there would never run.
std::optional<DrivingKey> DrivingKeyOf(DesktopKey key) {
    switch (key) {
    case DesktopKey::Up:
        return DrivingKey::Up;
    case DesktopKey::Down:
        return DrivingKey::Down;
    case DesktopKey::Left:
        return DrivingKey::Left;
    case DesktopKey::Right:
        return DrivingKey::Right;
    case DesktopKey::W:
        return DrivingKey::W;
    case DesktopKey::A:
        return DrivingKey::A;
    case DesktopKey::S:
        return DrivingKey::S;
    case DesktopKey::D:
        return DrivingKey::D;
    case DesktopKey::Space:
        return DrivingKey::Space;
    default:
        return std::nullopt;
    }
}

// One notch of the three-position lever: drive 0, neutral 0.5, reverse 1.
void MoveLever(game::MobileInput& dashboard, int notches) {
    // Going through the lever's position makes the result a multiple of 0.5, even when a finger
    // left the slider in between. From neutral (position 1) a notch of 1 gives (1 + 1) * 0.5 = 1,
    // reverse. Nothing is clamped here: a notch of -1 from drive hands -0.5 to SetValue.
    float value =
        static_cast<float>(static_cast<int>(game::GearSlider::PositionOf(dashboard.Gear.Value())) + notches) *
        0.5f;
    dashboard.Gear.SetValue(value);
}

} // namespace

bool DesktopDrivingFeed::Handle(const DesktopEvent& event, game::DrivingInput& input,
                                game::MobileInput* dashboard) {
    switch (event.Type) {
    case DesktopEvent::Kind::KeyDown:
    case DesktopEvent::Kind::KeyUp:
        return Key(event, input, dashboard);
    case DesktopEvent::Kind::GamepadAdded:
        ++Gamepads;
        input.SetGamepadConnected(true);
        return true;
    case DesktopEvent::Kind::GamepadRemoved:
        // A pad may be removed whose arrival was never counted, so the count stops at zero.
        if (Gamepads > 0) --Gamepads;
        // The pad's stick and triggers let go; another pad still plugged in speaks again when moved.
        input.SetGamepadConnected(false);
        // With two pads and one unplugged, Gamepads is 1 and the input is connected again at once;
        // after the last one it stays disconnected.
        input.SetGamepadConnected(Gamepads > 0);
        return true;
    case DesktopEvent::Kind::GamepadAxisMoved:
        Connect(input);
        return Axis(event, input);
    case DesktopEvent::Kind::GamepadButtonDown:
    case DesktopEvent::Kind::GamepadButtonUp:
        Connect(input);
        return Button(event, input, dashboard);
    default:
        return false;
    }
}

// The test asks the input and not Gamepads, because the input comes with each call: one that has
// not yet heard of the pad is told even when the pad is already counted.
void DesktopDrivingFeed::Connect(game::DrivingInput& input) {
    // A pad that speaks is connected, even one announced before the feed listened.
    if (input.IsGamepadConnected()) return;
    input.SetGamepadConnected(true);
    // Raises a count of 0 to 1, so that the later removal of this pad brings it back to 0; a
    // higher count is kept.
    Gamepads = std::max(Gamepads, 1);
}

// Gamepads stays as it is, since a pad that is let go is still plugged in.
void DesktopDrivingFeed::ReleaseAll(game::DrivingInput& input) {
    input.ReleaseAll();
}

bool DesktopDrivingFeed::Key(const DesktopEvent& event, game::DrivingInput& input,
                             game::MobileInput* dashboard) {
    bool down = event.Type == DesktopEvent::Kind::KeyDown;
    // Releases have to pass here too, or the key would stay held. This part needs no dashboard, so
    // it also works in scenes without one.
    if (std::optional<DrivingKey> key = DrivingKeyOf(event.Key)) {
        input.SetKey(*key, down);
        return true;
    }
    // From here on only a fresh press counts. With repeats let through, holding R in drive would
    // run the lever through neutral into reverse.
    if (!down || event.Repeat || !dashboard) return false;
    switch (event.Key) {
    // R steps the lever towards reverse and F back towards forward, as the letters say.
    case DesktopKey::F:
    case DesktopKey::PageUp:
        MoveLever(*dashboard, -1);
        return true;
    case DesktopKey::R:
    case DesktopKey::PageDown:
        MoveLever(*dashboard, 1);
        return true;
    case DesktopKey::E:
        dashboard->Press(DashboardButton::StartEngine);
        return true;
    case DesktopKey::Q:
        dashboard->Press(DashboardButton::LeftIndicator);
        return true;
    case DesktopKey::X:
        dashboard->Press(DashboardButton::RightIndicator);
        return true;
    case DesktopKey::Z:
        dashboard->Press(DashboardButton::HazardLights);
        return true;
    case DesktopKey::L:
        dashboard->Press(DashboardButton::Headlights);
        return true;
    case DesktopKey::C:
        dashboard->Press(DashboardButton::Camera);
        return true;
    default:
        return false;
    }
}

bool DesktopDrivingFeed::Axis(const DesktopEvent& event, game::DrivingInput& input) {
    switch (event.Axis) {
    case GamepadAxis::LeftX:
        input.SetGamepadSteer(event.AxisValue);
        return true;
    case GamepadAxis::TriggerRight:
        input.SetGamepadThrottle(event.AxisValue);
        return true;
    case GamepadAxis::TriggerLeft:
        input.SetGamepadBrake(event.AxisValue);
        return true;
    default:
        return false;
    }
}

bool DesktopDrivingFeed::Button(const DesktopEvent& event, game::DrivingInput& input,
                                game::MobileInput* dashboard) {
    bool down = event.Type == DesktopEvent::Kind::GamepadButtonDown;
    // Taken before the check below drops releases; otherwise the handbrake would stay on after B
    // is let go.
    if (event.Button == GamepadButton::B) {
        input.SetGamepadHandbrake(down);
        return true;
    }
    if (!down || !dashboard) return false;
    switch (event.Button) {
    // The shoulders follow F and R: right steps towards forward, left towards reverse.
    case GamepadButton::RightShoulder:
        MoveLever(*dashboard, -1);
        return true;
    case GamepadButton::LeftShoulder:
        MoveLever(*dashboard, 1);
        return true;
    case GamepadButton::Y:
        dashboard->Press(DashboardButton::StartEngine);
        return true;
    case GamepadButton::DpadLeft:
        dashboard->Press(DashboardButton::LeftIndicator);
        return true;
    case GamepadButton::DpadRight:
        dashboard->Press(DashboardButton::RightIndicator);
        return true;
    default:
        return false;
    }
}

} // namespace app
