/*
 * Checks how raw input (slider values, keys, stick positions, pointer drags, device tilt) becomes
 * gear positions, look angles and vehicle controls, with no world or truck built. Every test makes
 * its own input object, feeds it and compares what it reads back. The objects keep state between
 * calls, so the order inside a test matters: a key stays down until released, and a drag counts
 * from the pointer's last place.
 */
#include "vehicles/DrivingInput.h"
#include "vehicles/GearSlider.h"
#include "vehicles/LookInput.h"
#include "vehicles/MobileInput.h"
#include "vehicles/SteeringWheelControl.h"
#include "vehicles/TiltSteering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

TEST(GearSlider, PositionIsTheValueTimesTwoRoundedUp) {
    struct Case {
        float Value;
        GearPosition Position;
    };
    // 0.3 doubles to 0.6 and rounds up to 1, Neutral; 0.51 doubles to 1.02 and rounds up to 2,
    // Reverse. Values outside 0 to 1 end at the nearer end position, as -2 and 7 show.
    for (Case c : {Case{0.0f, GearPosition::Drive}, Case{0.3f, GearPosition::Neutral},
                   Case{0.5f, GearPosition::Neutral}, Case{0.51f, GearPosition::Reverse},
                   Case{1.0f, GearPosition::Reverse}, Case{-2.0f, GearPosition::Drive},
                   Case{7.0f, GearPosition::Reverse}})
        EXPECT_EQ(GearSlider::PositionOf(c.Value), c.Position) << c.Value;
}

TEST(GearSlider, ListenersHearOnlyChangesOfPosition) {
    GearSlider slider;
    std::vector<GearPosition> heard;
    slider.AddListener([&](GearPosition p) { heard.push_back(p); });
    // The slider starts in Drive, so the first 0 is silent. 0.9 moves it to Reverse, where 1.0 and
    // 0.6 (1.2, rounded up to 2) leave it; 0.4 gives Neutral and the last 0 Drive: three calls for
    // six values.
    for (float v : {0.0f, 0.9f, 1.0f, 0.6f, 0.4f, 0.0f})
        slider.SetValue(v);
    EXPECT_EQ(heard,
              (std::vector<GearPosition>{GearPosition::Reverse, GearPosition::Neutral, GearPosition::Drive}));
}

TEST(GearSlider, ARemovedListenerHearsNothingAndTheOthersStay) {
    GearSlider slider;
    std::vector<std::string> heard;
    int first = slider.AddListener([&](GearPosition) { heard.push_back("first"); });
    // Declared before the listener is added because the lambda captures it by reference and needs
    // the id that AddListener returns; by the time the slider moves, it is set.
    int second = 0;
    second = slider.AddListener([&](GearPosition) {
        heard.push_back("second");
        slider.RemoveListener(second); // a listener may end itself while it is called
    });
    slider.AddListener([&](GearPosition) { heard.push_back("third"); });
    slider.SetValue(1);
    slider.RemoveListener(first);
    slider.RemoveListener(first); // twice: nothing more
    slider.RemoveListener(0);     // never added: nothing
    slider.SetValue(0);
    // The move to Reverse reaches all three, although the second removes itself halfway through
    // the round; the third must not be skipped for it. The move back to Drive finds the third
    // alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third", "third"}));
    EXPECT_EQ(slider.ListenerCount(), 1);
}

TEST(LookInput, TheMouseTurnsWholeTheStickPerSecondAndUpIsPositive) {
    LookInput look;
    look.DegreesPerPixel = 0.5f;
    look.AddMouseMotion(10, 4);
    look.AddMouseMotion(10, 0);
    // 20 pixels at 0.5 degrees each make 10 degrees, and the 4 pixels down make -2. The frame time
    // plays no part for the mouse, unlike for the stick below.
    Vector2 turn = look.Take(0.02f);
    EXPECT_FLOAT_EQ(turn.x, 10);
    EXPECT_FLOAT_EQ(turn.y, -2) << "the mouse moved down looks down";
    EXPECT_FLOAT_EQ(look.Take(0.02f).x, 0) << "taken once";
    look.SetGamepadLook(1, -1);
    turn = look.Take(0.5f);
    EXPECT_FLOAT_EQ(turn.x, look.StickDegreesPerSecond * 0.5f);
    EXPECT_FLOAT_EQ(turn.y, look.StickDegreesPerSecond * 0.5f) << "the stick pushed up looks up";
    // The stick is a held position, not a motion used up by Take, so it still stands at full here;
    // the zero frame time is what makes the turn zero.
    EXPECT_FLOAT_EQ(look.Take(0).x, 0) << "a frozen game turns nothing with the stick";
    look.SetGamepadLook(LookInput::StickDeadZone * 0.9f, 0);
    EXPECT_FLOAT_EQ(look.Take(1).x, 0) << "inside the dead zone";
    look.SetGamepadLook(1, 0);
    look.AddMouseMotion(50, 50);
    // Both sources must be dropped: the waiting mouse motion alone would give 25 degrees, and the
    // held stick a full second of turning.
    look.ReleaseAll();
    EXPECT_FLOAT_EQ(look.Take(1).x, 0);
}

TEST(DrivingInput, ArrowsOrWasdDriveAndSpaceBrakes) {
    DrivingInput input;
    input.SetKey(DrivingKey::W, true);
    // W and the left arrow come from different key sets on purpose: the two sets work together,
    // not one in place of the other.
    input.SetKey(DrivingKey::Left, true);
    VehicleControls c = input.Read();
    EXPECT_EQ(c.Throttle, 1.0f);
    EXPECT_EQ(c.Steer, -1.0f);
    EXPECT_TRUE(c.SteerIsDigital);
    input.SetKey(DrivingKey::D, true); // left and right together cancel
    EXPECT_EQ(input.Read().Steer, 0.0f);
    input.SetKey(DrivingKey::Space, true);
    EXPECT_EQ(input.Read().Brake, 1.0f);
    input.ReleaseAll();
    c = input.Read();
    EXPECT_EQ(c.Throttle + c.Brake + c.Steer, 0.0f);
}

TEST(DrivingInput, GamepadIsAnalogPastItsDeadZone) {
    DrivingInput input;
    input.SetGamepadSteer(0.5f);
    EXPECT_EQ(input.Read().Steer, 0.0f) << "ignored while no gamepad is connected";
    input.SetGamepadConnected(true);
    input.SetGamepadSteer(0.5f);
    input.SetGamepadThrottle(0.4f);
    VehicleControls c = input.Read();
    // What lies past the dead zone is stretched over the whole range, so steering grows from 0 at
    // its edge without a jump and still reaches 1 at full stick. The throttle below comes through
    // unscaled.
    EXPECT_NEAR(c.Steer, (0.5f - DrivingInput::StickDeadZone) / (1 - DrivingInput::StickDeadZone), 1e-5f);
    EXPECT_FALSE(c.SteerIsDigital);
    EXPECT_NEAR(c.Throttle, 0.4f, 1e-6f);
    input.SetGamepadSteer(-0.1f);
    EXPECT_EQ(input.Read().Steer, 0.0f);
    input.SetKey(DrivingKey::Right, true);
    EXPECT_EQ(input.Read().Steer, 1.0f) << "keys win over the stick";
}

TEST(SteeringWheelControl, TurnsByDraggingAroundItsCentreAndReturnsWhenLetGo) {
    SteeringWheelControl wheel;
    wheel.Reinitialise({300, 300}, 150);
    wheel.PointerDown({300, 420}); // top of the wheel: y grows upwards
    // Both points lie 120 from the centre, from straight above it to straight right of it.
    // Clockwise counts as positive and steers right.
    wheel.PointerDrag({420, 300}); // a quarter turn clockwise
    EXPECT_NEAR(wheel.AngleDegrees(), 90.0f, 0.01f);
    EXPECT_NEAR(wheel.Steer(), 90.0f / wheel.MaxAngle, 1e-4f);
    // The turn goes on in quarters, since an angle between two pointer places cannot tell a
    // three-quarter turn from a quarter turn the other way.
    wheel.PointerDrag({300, 180});
    wheel.PointerDrag({180, 300});
    wheel.PointerDrag({300, 420}); // a full turn: more than the lock
    EXPECT_EQ(wheel.AngleDegrees(), wheel.MaxAngle);
    wheel.PointerUp();
    wheel.Update(0.25f);
    EXPECT_NEAR(wheel.AngleDegrees(), wheel.MaxAngle - wheel.ReturnSpeed * 0.25f, 0.01f);
    // Far longer than the way back needs: the wheel must stop at exactly 0 and not swing past it.
    wheel.Update(10);
    EXPECT_EQ(wheel.AngleDegrees(), 0.0f);
}

TEST(SteeringWheelControl, WorksFromItsNewPlaceAfterReinitialising) {
    SteeringWheelControl wheel;
    wheel.Reinitialise({300, 300}, 150);
    wheel.PointerDown({1600, 420});
    EXPECT_FALSE(wheel.IsHeld()) << "outside the wheel";
    wheel.Reinitialise({1600, 300}, 150);
    // The same point that missed before is now 120 straight above the new centre. The drag to its
    // left is a quarter turn anticlockwise, -90, which comes out right if the angle is taken
    // around the new centre.
    wheel.PointerDown({1600, 420});
    wheel.PointerDrag({1480, 300});
    EXPECT_NEAR(wheel.AngleDegrees(), -90.0f, 0.01f);
}

TEST(TiltSteering, EmulatedTiltLeansWhileHeldAndRightsItself) {
    TiltSteering tilt;
    tilt.Emulate(false, true, 0.25f);
    EXPECT_NEAR(tilt.TiltDegrees(), tilt.LeanSpeed * 0.25f, 1e-4f);
    // Long enough to reach the full lean, where steering stops at 1; letting go for as long brings
    // it back to exactly 0.
    tilt.Emulate(false, true, 5);
    EXPECT_EQ(tilt.Steer(), 1.0f);
    tilt.Emulate(false, false, 5);
    EXPECT_EQ(tilt.Steer(), 0.0f);
    tilt.SetDeviceTilt(-15);
    EXPECT_NEAR(tilt.Steer(), -0.5f, 1e-5f);
}

TEST(MobileInput, EachModeSteersWithItsOwnControl) {
    MobileInput input;
    // Every steering control is worked at once, with a different result for each: arrow 1, wheel a
    // quarter turn left, tilt 0.5. A mode that read another mode's control would show the wrong
    // number.
    input.RightArrow.PointerDown();
    input.Wheel.Reinitialise({300, 300}, 150);
    input.Wheel.PointerDown({300, 420});
    input.Wheel.PointerDrag({180, 300});
    input.Tilt.SetDeviceTilt(15);
    input.Gas.PointerDown();
    struct Case {
        MobileInputMode Mode;
        float Steer;
        bool Digital;
    };
    for (Case c : {Case{MobileInputMode::TouchButtons, 1.0f, true},
                   Case{MobileInputMode::SteeringWheel, -90.0f / input.Wheel.MaxAngle, false},
                   Case{MobileInputMode::Tilt, 0.5f, false}}) {
        input.Mode = c.Mode;
        VehicleControls controls = input.Read();
        EXPECT_NEAR(controls.Steer, c.Steer, 1e-4f);
        EXPECT_EQ(controls.SteerIsDigital, c.Digital);
        // The gas pedal is shared: changing the mode changes the steering source and leaves the
        // throttle alone.
        EXPECT_EQ(controls.Throttle, 1.0f);
    }
}

TEST(MobileInput, DashboardButtonsRunTheGamesHandlerInsteadOfTheirOwn) {
    MobileInput input;
    int pressed = 0;
    input.SetHandler(DashboardButton::LeftIndicator, [&] { ++pressed; });
    input.Press(DashboardButton::LeftIndicator);
    input.Press(DashboardButton::RightIndicator); // default, and no truck: nothing happens
    EXPECT_EQ(pressed, 1);
}

} // namespace
