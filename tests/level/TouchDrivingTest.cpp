// Driving with fingers: the accelerator held under one thumb while the other turns the
// steering wheel, a third finger on the wheel that does not turn it, and a thumb that slides
// off the accelerator letting go of it.

#include "LevelFixture.h"

#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/MobileInput.h"

#include <cmath>

namespace {

class TouchDrivingTest : public testsupport::LevelFixture {
protected:
    game::MobileInput& Input() { return Game->World().Service<game::MobileInput>(); }
    engine::UiSystem& Screen() { return Game->World().Service<engine::UiSystem>(); }
    // The truck's compass heading in degrees, growing as it turns right (clockwise from above).
    float Heading() {
        engine::Vector3 forward = Truck().GetTransform().Forward();
        return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
    }
    // In the truck with its cargo loaded and the on-screen steering wheel as the controls.
    void InTheSeatWithTheWheel() {
        Play({});
        IntoTheTruck();
        LoadCargo();
        Manager().UpdateControlType(1); // the steering wheel
        Ui().SetDefaultSettings();
        Ui().SetControls();
        Game->AdvanceFrames(2);
    }
    engine::Rect On(const char* name) {
        return engine::UiLayout::ScreenRectOf(Game->World().Find(name)->GetTransform());
    }
};

TEST_F(TouchDrivingTest, OneThumbAcceleratesWhileTheOtherTurnsTheWheel) {
    InTheSeatWithTheWheel();
    const engine::Vector2 gas = On("Gas").Center();
    const engine::Rect wheel = On("Steering");
    const engine::Vector2 hub = wheel.Center();
    const float reach = wheel.Height * 0.4f;

    engine::UiSystem& screen = Screen();
    screen.PointerDown(gas, 1);
    screen.PointerDown(hub + engine::Vector2{0, reach}, 2); // the top of the rim
    Game->AdvanceFrames(1);
    screen.PointerMove(hub + engine::Vector2{reach * 0.7f, reach * 0.7f}, 2);
    Game->AdvanceFrames(1);
    screen.PointerMove(hub + engine::Vector2{reach, 0}, 2); // a quarter turn clockwise
    Game->AdvanceFrames(1);
    game::VehicleControls held = Input().Read();
    EXPECT_FLOAT_EQ(held.Throttle, 1.0f);
    EXPECT_NEAR(held.Steer, 90.0f / Input().Wheel.MaxAngle, 0.02f);

    // A third finger dragging across the wheel leaves it to the second.
    screen.PointerDown(hub + engine::Vector2{-reach, 0}, 3);
    Game->AdvanceFrames(1);
    screen.PointerMove(hub + engine::Vector2{0, -reach}, 3);
    Game->AdvanceFrames(1);
    EXPECT_NEAR(Input().Read().Steer, held.Steer, 1e-4f);

    const float heading = Heading();
    Game->AdvanceSeconds(2);
    EXPECT_GT(Truck().GetGameObject().GetComponent<game::TruckController>()->SpeedKmh(), 3.0f);
    EXPECT_GT(Heading() - heading, 3.0f); // it turned right

    // The accelerating thumb slides off onto the screen beside it.
    screen.PointerMove(gas + engine::Vector2{0, On("Gas").Height}, 1);
    Game->AdvanceFrames(1);
    EXPECT_FLOAT_EQ(Input().Read().Throttle, 0.0f);
    EXPECT_GT(Input().Read().Steer, 0.2f); // the wheel is still held
}

TEST_F(TouchDrivingTest, AWheelTurnedWithinOneFrameTurnsFromWhereTheFingerTookIt) {
    // On a slow frame the press and the whole drag arrive before the wheel's next update.
    InTheSeatWithTheWheel();
    const engine::Rect wheel = On("Steering");
    const engine::Vector2 hub = wheel.Center();
    const float reach = wheel.Height * 0.4f;

    Screen().PointerDown(hub + engine::Vector2{0, reach}, 2); // the top of the rim
    Screen().PointerMove(hub + engine::Vector2{reach * 0.7f, reach * 0.7f}, 2);
    Screen().PointerMove(hub + engine::Vector2{reach, 0}, 2); // a quarter turn clockwise
    Game->AdvanceFrames(1);
    EXPECT_NEAR(Input().Read().Steer, 90.0f / Input().Wheel.MaxAngle, 0.02f);
}

} // namespace
