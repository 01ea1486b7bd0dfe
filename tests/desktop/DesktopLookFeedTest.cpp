#include "app/DesktopLookFeed.h"

#include "vehicles/LookInput.h"

#include <gtest/gtest.h>

#include <vector>

using engine::sdl::DesktopEvent;
using engine::sdl::DesktopKey;
using engine::sdl::GamepadAxis;
using Kind = DesktopEvent::Kind;

namespace {

DesktopEvent Move(float dx, float dy) {
    DesktopEvent e;
    e.Type = Kind::PointerMove;
    e.DX = dx;
    e.DY = dy;
    return e;
}
DesktopEvent Of(Kind type, DesktopKey key = DesktopKey::Other) {
    DesktopEvent e;
    e.Type = type;
    e.Key = key;
    return e;
}
DesktopEvent RightStick(GamepadAxis axis, float value) {
    DesktopEvent e = Of(Kind::GamepadAxisMoved);
    e.Axis = axis;
    e.AxisValue = value;
    return e;
}

// One event and whether it lands on the view (a press with no on-screen element under it).
struct Step {
    DesktopEvent Event;
    bool OnTheView = false;
};
Step OnView(Kind type) {
    return {Of(type), true};
}
Step OnButton(Kind type) {
    return {Of(type), false};
}
Step Plain(DesktopEvent event) {
    return {event, false};
}
// The same, by a finger (1 and up) instead of the mouse.
Step ByFinger(int finger, Step step) {
    step.Event.PointerId = finger;
    return step;
}

// Which events the look takes and how far the view turns, for a walking character unless the
// case says otherwise. A drag on the view looks; a click on a button is the button's.
TEST(DesktopLookFeed, ADragOnTheViewLooksAndAClickOnAButtonPressesIt) {
    struct Case {
        const char* Name;
        bool Wants;
        std::vector<Step> Steps;
        std::vector<bool> Taken; // per step
        float TurnedX;           // degrees taken after the steps
    };
    const float perPixel = game::LookInput().DegreesPerPixel;
    const std::vector<Case> cases = {
        {"a drag on the view turns",
         true,
         {OnView(Kind::PointerDown), Plain(Move(20, 0)), Plain(Move(20, 0)), OnView(Kind::PointerUp)},
         {true, true, true, true},
         40 * perPixel},
        {"moves without a press are the pointer's", true, {Plain(Move(20, 0))}, {false}, 0},
        {"a press on a button is the button's, and so is what follows",
         true,
         {OnButton(Kind::PointerDown), Plain(Move(20, 0)), OnButton(Kind::PointerUp)},
         {false, false, false},
         0},
        {"after the release the pointer is free again",
         true,
         {OnView(Kind::PointerDown), OnView(Kind::PointerUp), Plain(Move(20, 0))},
         {true, true, false},
         0},
        {"the release of a drag over a button clicks nothing",
         true,
         {OnView(Kind::PointerDown), Plain(Move(5, 0)), OnButton(Kind::PointerUp)},
         {true, true, true},
         5 * perPixel},
        {"losing the focus ends a drag",
         true,
         {OnView(Kind::PointerDown), Plain(Of(Kind::FocusLost)), Plain(Move(20, 0))},
         {true, false, false},
         0},
        {"not walking: a press on the view is the pointer's",
         false,
         {OnView(Kind::PointerDown), Plain(Move(20, 0))},
         {false, false},
         0},
        {"a finger drags as the mouse does, and a second finger meanwhile presses a button",
         true,
         {ByFinger(1, OnView(Kind::PointerDown)), ByFinger(2, OnButton(Kind::PointerDown)),
          ByFinger(1, Plain(Move(10, 0))), ByFinger(2, Plain(Move(30, 0))),
          ByFinger(2, OnButton(Kind::PointerUp)), ByFinger(1, OnView(Kind::PointerUp))},
         {true, false, true, false, false, true},
         10 * perPixel},
        {"a second press on the view while one drags is not a second drag",
         true,
         {OnView(Kind::PointerDown), ByFinger(1, OnView(Kind::PointerDown)), ByFinger(1, Plain(Move(30, 0)))},
         {true, false, false},
         0},
        {"Escape is the pause's", true, {Plain(Of(Kind::KeyDown, DesktopKey::Escape))}, {false}, 0},
        {"other keys pass", true, {Plain(Of(Kind::KeyDown, DesktopKey::W))}, {false}, 0},
        {"the right stick looks, walking or not",
         false,
         {Plain(RightStick(GamepadAxis::RightX, 1))},
         {true},
         0},
        {"the left stick is the walk's", true, {Plain(RightStick(GamepadAxis::LeftX, 1))}, {false}, 0},
    };
    for (const Case& c : cases) {
        app::DesktopLookFeed feed;
        game::LookInput look;
        look.WantsMouse = c.Wants;
        for (size_t i = 0; i < c.Steps.size(); ++i)
            EXPECT_EQ(feed.Handle(c.Steps[i].Event, look, c.Steps[i].OnTheView), c.Taken[i])
                << c.Name << ", event " << i;
        EXPECT_FLOAT_EQ(look.Take(0).x, c.TurnedX) << c.Name;
    }
}

TEST(DesktopLookFeed, AGameFrozenMidDragEndsTheDrag) {
    app::DesktopLookFeed feed;
    game::LookInput look;
    look.WantsMouse = true;
    ASSERT_TRUE(feed.Handle(Of(Kind::PointerDown), look, true));
    EXPECT_TRUE(feed.IsDragging());
    look.WantsMouse = false; // a panel opened, or the player is in the truck
    EXPECT_FALSE(feed.Handle(Move(20, 0), look)) << "the pointer's again, for the panel's buttons";
    EXPECT_FALSE(feed.IsDragging());
    look.WantsMouse = true;
    EXPECT_FALSE(feed.Handle(Move(20, 0), look)) << "walking again needs a new press";
    EXPECT_FLOAT_EQ(look.Take(0).x, 0);
}

} // namespace
