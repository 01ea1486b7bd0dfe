// Several pointers at once: each finger presses, slides and lets go of its own element, a held
// control belongs to the finger that took it, and two fingers pinch to zoom.

#include "UiFixture.h"

#include "platform/ui/PointerEvents.h"

#include <string>
#include <vector>

using engine::Canvas;
using engine::PointerEvents;
using engine::Vector2;
using testsupport::UiFixture;

namespace {

class MultiTouch : public UiFixture {
protected:
    std::vector<std::string> journal;

    // A control held while pressed that writes "name down" and "name up" to the journal.
    PointerEvents& Hold(const std::string& name, Canvas& canvas, engine::Rect place, bool onlyWhileOver) {
        auto& events = ImageBox(name, canvas, place).GetGameObject().AddComponent<PointerEvents>();
        events.HeldOnlyWhileOver = onlyWhileOver;
        events.OnPointerDown.AddListener([this, name] { journal.push_back(name + " down"); });
        events.OnPointerUp.AddListener([this, name] { journal.push_back(name + " up"); });
        return events;
    }
};

TEST_F(MultiTouch, OneFingerHoldsAPedalWhileAnotherPressesButtonsAndASecondControl) {
    Canvas& canvas = MakeCanvas("Canvas");
    PointerEvents& gas = Hold("Gas", canvas, {1600, 100, 200, 300}, true);
    PointerEvents& horn = Hold("Horn", canvas, {100, 100, 200, 200}, false);
    ButtonBox("Camera", canvas, {900, 900, 100, 100});

    ui.PointerDown({1700, 200}, 1);
    ui.PointerDown({950, 950}, 2);
    ui.PointerUp({950, 950}, 2); // a tap with the other thumb
    ui.PointerDown({200, 200}, 2);
    EXPECT_EQ(clicks["Camera"], 1);
    EXPECT_TRUE(gas.IsPressed());
    EXPECT_TRUE(horn.IsPressed());
    EXPECT_EQ(gas.HeldBy(), 1);
    EXPECT_EQ(horn.HeldBy(), 2);
    EXPECT_EQ(ui.HeldPointerCount(), 2);

    ui.PointerUp({200, 200}, 2);
    EXPECT_TRUE(gas.IsPressed()); // the other finger's release is not the pedal's
    ui.PointerUp({1700, 200}, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gas down", "Horn down", "Horn up", "Gas up"}));
}

TEST_F(MultiTouch, AFingerSlidingOffAPedalReleasesItAndSlidingOnPressesIt) {
    Canvas& canvas = MakeCanvas("Canvas");
    PointerEvents& gas = Hold("Gas", canvas, {1600, 100, 200, 300}, true);
    PointerEvents& brake = Hold("Brake", canvas, {1300, 100, 200, 300}, true);
    PointerEvents& wheel = Hold("Wheel", canvas, {100, 100, 400, 400}, false);

    ui.PointerDown({1700, 200}, 1);
    ui.PointerMove({1700, 600}, 1); // up off the pedal
    EXPECT_FALSE(gas.IsPressed());
    ui.PointerMove({1400, 200}, 1); // onto the brake beside it
    EXPECT_TRUE(brake.IsPressed());
    ui.PointerMove({1700, 200}, 1); // and back onto the accelerator
    EXPECT_FALSE(brake.IsPressed());
    EXPECT_TRUE(gas.IsPressed());
    ui.PointerUp({1700, 200}, 1);

    // The wheel keeps its finger wherever it goes, and the finger takes no pedal on its way.
    ui.PointerDown({300, 300}, 2);
    ui.PointerMove({1700, 200}, 2);
    EXPECT_TRUE(wheel.IsPressed());
    EXPECT_FALSE(gas.IsPressed());
    ui.PointerUp({1700, 200}, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gas down", "Gas up", "Brake down", "Brake up", "Gas down",
                                                 "Gas up", "Wheel down", "Wheel up"}));
}

TEST_F(MultiTouch, ASecondFingerOnAHeldControlNeitherTakesNorReleasesIt) {
    Canvas& canvas = MakeCanvas("Canvas");
    PointerEvents& wheel = Hold("Wheel", canvas, {100, 100, 400, 400}, false);

    ui.PointerDown({200, 300}, 1);
    ui.PointerDown({400, 300}, 2);
    ui.PointerMove({450, 150}, 2);
    EXPECT_EQ(wheel.HeldBy(), 1);
    EXPECT_EQ(ui.PointerPosition(1), (Vector2{200, 300})); // the holder's place, for the wheel to follow
    EXPECT_EQ(ui.PointerPosition(2), (Vector2{450, 150}));
    ui.PointerUp({450, 150}, 2);
    EXPECT_TRUE(wheel.IsPressed());
    EXPECT_FALSE(ui.PointerPosition(2).has_value()); // a lifted finger is nowhere

    // Once the holder lets go, the next finger takes it.
    ui.PointerUp({200, 300}, 1);
    ui.PointerDown({300, 300}, 3);
    EXPECT_EQ(wheel.HeldBy(), 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Wheel down", "Wheel up", "Wheel down"}));
}

TEST_F(MultiTouch, TwoFingersPinchToZoomAndTheDragAxesStandStillMeanwhile) {
    ui.SetScreenSize(1000, 500);
    ui.PointerDown({400, 250}, 1);
    ui.PointerMove({420, 250}, 1);
    EXPECT_FLOAT_EQ(ui.Pointer().AxisMouseX(), 2.0f); // one finger drags
    ui.Pointer().EndFrame();

    ui.PointerDown({600, 250}, 2);
    ui.PointerMove({350, 250}, 1); // apart by 70 pixels
    ui.PointerMove({625, 250}, 2); // and 25 more
    EXPECT_FLOAT_EQ(ui.Pointer().AxisMouseX(), 0.0f);
    EXPECT_NEAR(ui.Pointer().ZoomDelta(), 95.0f / 500.0f * ui.PinchNotchesPerScreen, 1e-4f);
    ui.Pointer().EndFrame();

    ui.PointerMove({500, 250}, 2); // together again: zooms out
    EXPECT_LT(ui.Pointer().ZoomDelta(), 0.0f);
    ui.PointerUp({500, 250}, 2);
    ui.PointerUp({350, 250}, 1);
    EXPECT_FALSE(ui.Pointer().IsHeld());
}

TEST_F(MultiTouch, TheFirstFingerIsThePrimaryPointerAndTheMouseStillMovesAlone) {
    ui.PointerMove({10, 10}); // the mouse hovering
    EXPECT_EQ(ui.Pointer().Position(), (Vector2{10, 10}));
    ui.PointerDown({500, 500}, 4);
    ui.PointerDown({800, 500}, 5);
    ui.PointerUp({800, 500}, 5);
    ui.PointerMove({520, 500}, 4);
    EXPECT_TRUE(ui.Pointer().IsHeld());
    EXPECT_EQ(ui.Pointer().Position(), (Vector2{520, 500}));
    ui.PointerUp({520, 500}, 4);
    EXPECT_FALSE(ui.Pointer().IsHeld());
}

TEST_F(MultiTouch, ReleasingEveryPointerLetsGoOfWhatTheyHeldWithoutAClick) {
    Canvas& canvas = MakeCanvas("Canvas");
    PointerEvents& gas = Hold("Gas", canvas, {1600, 100, 200, 300}, true);
    engine::Button& pause = ButtonBox("Pause", canvas, {900, 900, 100, 100});
    ui.PointerDown({1700, 200}, 1);
    ui.PointerDown({950, 950}, 2);
    EXPECT_TRUE(pause.IsPressed());

    ui.ReleaseAllPointers(); // the window lost the input
    EXPECT_FALSE(gas.IsPressed());
    EXPECT_FALSE(pause.IsPressed());
    EXPECT_EQ(ui.HeldPointerCount(), 0);
    ui.PointerUp({950, 950}, 2); // its late release
    EXPECT_EQ(clicks["Pause"], 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gas down", "Gas up"}));
}

} // namespace
