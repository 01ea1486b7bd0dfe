/*
 * Plays hand-built desktop events through the driving feed and checks both places they end up: the
 * controls read back from the driving input, and the gear and button calls heard from the
 * dashboard. Small builders make the key and pad events, and a fixture hands them to the feed in
 * order. Held state is tested first, with its release, then the lever and the buttons, which act
 * once per press. The feed remembers what is held between events, so the order within a list
 * matters as much as its content.
 */
#include "app/DesktopDrivingFeed.h"

#include "vehicles/DrivingInput.h"
#include "vehicles/MobileInput.h"

#include <gtest/gtest.h>

#include <vector>

using engine::sdl::DesktopEvent;
using engine::sdl::DesktopKey;
using engine::sdl::GamepadAxis;
using engine::sdl::GamepadButton;
using Kind = DesktopEvent::Kind;

namespace {

// `repeat` marks the further key-downs that arrive while a key stays held; the tests below expect
// them to change nothing.
DesktopEvent KeyDown(DesktopKey key, bool repeat = false) {
    DesktopEvent e;
    e.Type = Kind::KeyDown;
    e.Key = key;
    e.Repeat = repeat;
    return e;
}
DesktopEvent KeyUp(DesktopKey key) {
    DesktopEvent e = KeyDown(key);
    e.Type = Kind::KeyUp;
    return e;
}
// Sets nothing to tell one pad from another, so in the two-pad case below the feed has only the
// added and removed events to go by.
DesktopEvent Pad(Kind type) {
    DesktopEvent e;
    e.Type = type;
    return e;
}
// Triggers come through here as well as sticks: the tests give triggers values from 0 to 1, and
// the stick signed ones, negative to the left.
DesktopEvent Stick(GamepadAxis axis, float value) {
    DesktopEvent e = Pad(Kind::GamepadAxisMoved);
    e.Axis = axis;
    e.AxisValue = value;
    return e;
}
DesktopEvent PadButton(GamepadButton button, bool down) {
    DesktopEvent e = Pad(down ? Kind::GamepadButtonDown : Kind::GamepadButtonUp);
    e.Button = button;
    return e;
}

// The feed and both receivers live as long as the fixture, so a second Play goes on from the keys
// and pads the first one left held.
struct Fixture {
    app::DesktopDrivingFeed Feed;
    game::DrivingInput Input;
    game::MobileInput Dashboard;
    void Play(const std::vector<DesktopEvent>& events) {
        for (const DesktopEvent& e : events)
            Feed.Handle(e, Input, &Dashboard);
    }
};

TEST(DesktopDrivingFeed, KeyAndPadEventsLeaveTheDrivingInputInTheirState) {
    // The stick's travel is rescaled past the dead zone, so steering starts from 0 at its edge and
    // still reaches 1 at full tilt. Were the zone 0.2, a stick at 0.6 would steer (0.6 - 0.2) /
    // 0.8 = 0.5.
    const float pastDeadZone =
        (0.6f - game::DrivingInput::StickDeadZone) / (1 - game::DrivingInput::StickDeadZone);
    struct Case {
        const char* Name;
        std::vector<DesktopEvent> Events;
        float Throttle, Brake, Steer;
        bool Digital, Handbrake;
    };
    // Digital is expected only where keys do the steering, so throttle or brake keys alone leave
    // it false. Two keys of one side count as one hold: with Left and A down, letting go of A
    // still reads -1. Where stick and key disagree, the key decides: -0.6 on the stick with Right
    // held gives 1, not a sum.
    const std::vector<Case> cases = {
        {"arrow up held", {KeyDown(DesktopKey::Up)}, 1, 0, 0, false, false},
        {"arrow up let go", {KeyDown(DesktopKey::Up), KeyUp(DesktopKey::Up)}, 0, 0, 0, false, false},
        {"w and a", {KeyDown(DesktopKey::W), KeyDown(DesktopKey::A)}, 1, 0, -1, true, false},
        {"key repeats keep it held",
         {KeyDown(DesktopKey::D), KeyDown(DesktopKey::D, true), KeyDown(DesktopKey::D, true)},
         0,
         0,
         1,
         true,
         false},
        {"space brakes", {KeyDown(DesktopKey::Space)}, 0, 1, 0, false, false},
        {"s brakes (and reverses at a standstill)", {KeyDown(DesktopKey::S)}, 0, 1, 0, false, false},
        {"arrow and letter of one side: one up still holds",
         {KeyDown(DesktopKey::Left), KeyDown(DesktopKey::A), KeyUp(DesktopKey::A)},
         0,
         0,
         -1,
         true,
         false},
        {"a pad that speaks is connected",
         {Stick(GamepadAxis::LeftX, 0.6f)},
         0,
         0,
         pastDeadZone,
         false,
         false},
        {"pad triggers and stick",
         {Pad(Kind::GamepadAdded), Stick(GamepadAxis::TriggerRight, 0.5f),
          Stick(GamepadAxis::TriggerLeft, 0.25f), Stick(GamepadAxis::LeftX, 0.6f)},
         0.5f,
         0.25f,
         pastDeadZone,
         false,
         false},
        {"the stick is not eased like keys; keys win",
         {Pad(Kind::GamepadAdded), Stick(GamepadAxis::LeftX, -0.6f), KeyDown(DesktopKey::Right)},
         0,
         0,
         1,
         true,
         false},
        {"pad b is the handbrake",
         {Pad(Kind::GamepadAdded), PadButton(GamepadButton::B, true)},
         0,
         0,
         0,
         false,
         true},
        {"pulling the pad lets go of it",
         {Pad(Kind::GamepadAdded), Stick(GamepadAxis::TriggerRight, 1), PadButton(GamepadButton::B, true),
          Pad(Kind::GamepadRemoved)},
         0,
         0,
         0,
         false,
         false},
        {"one of two pads pulled: the other still drives once moved",
         {Pad(Kind::GamepadAdded), Pad(Kind::GamepadAdded), Pad(Kind::GamepadRemoved),
          Stick(GamepadAxis::TriggerRight, 1)},
         1,
         0,
         0,
         false,
         false},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, or keys left held by one would show in the next.
        Fixture f;
        f.Play(c.Events);
        game::VehicleControls got = f.Input.Read();
        // The tolerance covers the rounding in the rescaled stick value; the two flags must match
        // exactly.
        EXPECT_NEAR(got.Throttle, c.Throttle, 1e-5f) << c.Name;
        EXPECT_NEAR(got.Brake, c.Brake, 1e-5f) << c.Name;
        EXPECT_NEAR(got.Steer, c.Steer, 1e-5f) << c.Name;
        EXPECT_EQ(got.SteerIsDigital, c.Digital) << c.Name;
        EXPECT_EQ(got.Handbrake, c.Handbrake) << c.Name;
    }
}

TEST(DesktopDrivingFeed, ReleaseAllLetsGoOfKeysAndPad) {
    Fixture f;
    f.Play({KeyDown(DesktopKey::Up), KeyDown(DesktopKey::Left), Pad(Kind::GamepadAdded),
            Stick(GamepadAxis::TriggerLeft, 1), PadButton(GamepadButton::B, true)});
    // Called with no key-up or pad event played, so the held state has to be dropped by this call
    // alone.
    f.Feed.ReleaseAll(f.Input);
    game::VehicleControls got = f.Input.Read();
    EXPECT_EQ(got.Throttle + got.Brake + got.Steer, 0.0f);
    EXPECT_FALSE(got.Handbrake);
    f.Play({KeyUp(DesktopKey::Up), KeyDown(DesktopKey::W)}); // a stray key-up after focus returns
    // W must count in full: if the late key-up of Up had been taken off a tally of held keys, this
    // press would only bring it back to zero.
    EXPECT_EQ(f.Input.Read().Throttle, 1.0f);
}

TEST(DesktopDrivingFeed, GearKeysMoveTheLeverOneNotchPerPress) {
    Fixture f;
    std::vector<game::GearPosition> heard;
    f.Dashboard.Gear.AddListener([&](game::GearPosition p) { heard.push_back(p); });
    // R towards reverse, F back towards forward: from drive, R R reaches reverse.
    f.Play({KeyDown(DesktopKey::R), KeyDown(DesktopKey::R, true), KeyDown(DesktopKey::PageDown),
            KeyDown(DesktopKey::R), PadButton(GamepadButton::RightShoulder, true), KeyDown(DesktopKey::F),
            KeyDown(DesktopKey::PageUp)});
    using game::GearPosition;
    // Seven events, four moves. R goes to neutral and its repeat is ignored; PageDown reaches
    // reverse, where another R has nowhere to go and is not announced. The right shoulder then
    // goes back to neutral, F to drive, and PageUp at that end is silent too.
    EXPECT_EQ(heard, (std::vector<GearPosition>{GearPosition::Neutral, GearPosition::Reverse,
                                                GearPosition::Neutral, GearPosition::Drive}));
    // The lever's value agrees with the last position heard: drive sits at 0.
    EXPECT_EQ(f.Dashboard.Gear.Value(), 0.0f);
}

TEST(DesktopDrivingFeed, DashboardKeysPressTheDashboardButtons) {
    Fixture f;
    std::vector<game::DashboardButton> pressed;
    using game::DashboardButton;
    // The button is captured by value because the handlers run after the loop is over.
    for (DashboardButton b :
         {DashboardButton::StartEngine, DashboardButton::LeftIndicator, DashboardButton::RightIndicator,
          DashboardButton::HazardLights, DashboardButton::Headlights, DashboardButton::Camera})
        f.Dashboard.SetHandler(b, [&pressed, b] { pressed.push_back(b); });
    f.Play({KeyDown(DesktopKey::E), KeyDown(DesktopKey::E, true), KeyUp(DesktopKey::E),
            KeyDown(DesktopKey::Q), KeyDown(DesktopKey::X), KeyDown(DesktopKey::Z), KeyDown(DesktopKey::L),
            KeyDown(DesktopKey::L, true), KeyDown(DesktopKey::C), PadButton(GamepadButton::Y, true),
            PadButton(GamepadButton::Y, false)});
    // One entry per fresh press: the repeats of E and L and the releases of E and Y add nothing.
    // The engine button comes twice, first from E and last from the pad's Y.
    EXPECT_EQ(pressed,
              (std::vector<DashboardButton>{DashboardButton::StartEngine, DashboardButton::LeftIndicator,
                                            DashboardButton::RightIndicator, DashboardButton::HazardLights,
                                            DashboardButton::Headlights, DashboardButton::Camera,
                                            DashboardButton::StartEngine}));
}

} // namespace
