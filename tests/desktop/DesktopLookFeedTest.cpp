/*
 * Checks how the look feed shares the mouse between a walking character's view and the ordinary
 * pointer. Holds is asked first, with the look's wish and the window's focus, and answers whether
 * the mouse is held; Handle then says for each event whether the look took it. Escape lets go
 * until a press on the view or a new walk, and that memory lives in the feed.
 */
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
// The axis is free, so the left stick can be sent too, to show that the look leaves it alone.
DesktopEvent RightStick(GamepadAxis axis, float value) {
    DesktopEvent e = Of(Kind::GamepadAxisMoved);
    e.Axis = axis;
    e.AxisValue = value;
    return e;
}

// Which events the look takes, and whether the window holds the mouse afterwards, for a walking
// character (WantsMouse) in a focused window unless the case says otherwise.
TEST(DesktopLookFeed, HoldsTheMouseWhileTheCharacterWalksAndEscapeLetsItGo) {
    struct Case {
        const char* Name;
        bool Wants, Focused;
        std::vector<DesktopEvent> Events;
        std::vector<bool> Taken; // per event
        bool HeldAfter;
        float TurnedX; // degrees taken after the events
    };
    // Read from a default look, so the expected turn follows the setting: two moves of 20 pixels
    // make 40 times this.
    const float perPixel = game::LookInput().DegreesPerPixel;
    const std::vector<Case> cases = {
        {"moves turn", true, true, {Move(20, 0), Move(20, 0)}, {true, true}, true, 40 * perPixel},
        {"presses reach no button",
         true,
         true,
         {Of(Kind::PointerDown), Of(Kind::PointerUp)},
         {true, true},
         true,
         0},
        {"escape lets go; then moves are the pointer's",
         true,
         true,
         {Of(Kind::KeyDown, DesktopKey::Escape), Move(20, 0), Of(Kind::PointerDown)},
         {true, false, false},
         false,
         0},
        {"other keys pass", true, true, {Of(Kind::KeyDown, DesktopKey::W)}, {false}, true, 0},
        {"not walking: nothing held",
         false,
         true,
         {Move(20, 0), Of(Kind::KeyDown, DesktopKey::Escape)},
         {false, false},
         false,
         0},
        {"unfocused: nothing held", true, false, {Move(20, 0)}, {false}, false, 0},
        {"the right stick looks, held or not",
         false,
         true,
         {RightStick(GamepadAxis::RightX, 1)},
         {true},
         false,
         0},
        {"the left stick is the walk's", true, true, {RightStick(GamepadAxis::LeftX, 1)}, {false}, true, 0},
    };
    for (const Case& c : cases) {
        app::DesktopLookFeed feed;
        game::LookInput look;
        look.WantsMouse = c.Wants;
        // Asked before the events because the feed has to hold the mouse before moves and presses
        // count as the look's.
        feed.Holds(look, c.Focused);
        for (size_t i = 0; i < c.Events.size(); ++i)
            EXPECT_EQ(feed.Handle(c.Events[i], look), c.Taken[i]) << c.Name << ", event " << i;
        EXPECT_EQ(feed.Holds(look, c.Focused), c.HeldAfter) << c.Name;
        // Taken with 0, a stick at full gives no turn, while the mouse movement already gathered
        // comes out whole.
        EXPECT_FLOAT_EQ(look.Take(0).x, c.TurnedX) << c.Name;
    }
}

TEST(DesktopLookFeed, AfterEscapeAPressOnTheViewOrTheNextWalkHoldsTheMouseAgain) {
    app::DesktopLookFeed feed;
    game::LookInput look;
    look.WantsMouse = true;
    ASSERT_TRUE(feed.Holds(look, true));
    feed.Handle(Of(Kind::KeyDown, DesktopKey::Escape), look);
    EXPECT_FALSE(feed.Holds(look, true));
    EXPECT_TRUE(feed.IsLetGo());
    // The press has to be reported by this call: in the table above, a plain pointer-down after
    // Escape is not taken and leaves the mouse free.
    feed.PressedOnTheView();
    EXPECT_TRUE(feed.Holds(look, true));
    feed.Handle(Of(Kind::KeyDown, DesktopKey::Escape), look);
    look.WantsMouse = false; // in the truck, or frozen under a panel
    // This call matters beyond its result: through it the feed learns that the walk ended, which
    // clears the second Escape. Without it the next check would still find the mouse let go.
    EXPECT_FALSE(feed.Holds(look, true));
    look.WantsMouse = true;
    EXPECT_TRUE(feed.Holds(look, true)) << "walking again holds it again";
}

} // namespace
