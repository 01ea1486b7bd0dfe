/*
 * Drives a DesktopFocusFeed with key, gamepad and zoom events against a small real menu and checks
 * the focus, the clicks and the pointer's zoom. The fixture builds a world with a UI system and
 * two buttons whose clicks are counted by name. Events go through the feed to the UI system, which
 * holds the focus and the pointer that the tests read back. Feed and focus keep their state
 * between events, so the steps of a test build on one another.
 */
#include "app/DesktopFocusFeed.h"

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using engine::sdl::DesktopEvent;
using engine::sdl::DesktopKey;
using engine::sdl::GamepadAxis;
using engine::sdl::GamepadButton;
using Kind = DesktopEvent::Kind;

namespace {

// Two buttons side by side on a menu canvas.
struct FocusFeed : ::testing::Test {
    // Declared before ui, which is initialised from it: members are set up in order of
    // declaration.
    engine::World world;
    engine::UiSystem& ui = engine::UiSystem::Install(world);
    app::DesktopFocusFeed feed;
    std::map<std::string, int> clicks;

    FocusFeed() {
        engine::GameObject& canvas = world.CreateGameObject("Menu");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::FocusScope>();
        for (auto [name, x] : {std::pair{"Left", 300.0f}, std::pair{"Right", 1200.0f}}) {
            engine::GameObject& object = world.CreateGameObject(name, &canvas.GetTransform());
            auto& rect = object.AddComponent<engine::RectTransform>();
            // With anchors and pivot at one corner, the position is a plain offset from the
            // canvas's corner. Left spans 300 to 600 and Right 1200 to 1500 at the same height, so
            // a sideways move has one clear target.
            rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0, 0};
            rect.SizeDelta = {300, 150};
            rect.SetAnchoredPosition({x, 500});
            object.AddComponent<engine::Image>();
            std::string key = name;
            object.AddComponent<engine::Button>().OnClick.AddListener([this, key] { ++clicks[key]; });
        }
    }

    // Gives "none" while no button has the focus, as before the first move, so a comparison never
    // follows a null pointer.
    std::string Focused() {
        engine::Button* button = ui.Focus().Focused(ui);
        return button ? button->GetGameObject().Name : "none";
    }
    static DesktopEvent Key(DesktopKey key, bool repeat = false) {
        DesktopEvent e;
        e.Type = Kind::KeyDown;
        e.Key = key;
        e.Repeat = repeat;
        return e;
    }
    static DesktopEvent Pad(GamepadButton button) {
        DesktopEvent e;
        e.Type = Kind::GamepadButtonDown;
        e.Button = button;
        return e;
    }
    static DesktopEvent Stick(float x) {
        DesktopEvent e;
        e.Type = Kind::GamepadAxisMoved;
        e.Axis = GamepadAxis::LeftX;
        e.AxisValue = x;
        return e;
    }
};

TEST_F(FocusFeed, KeysAndThePadMoveAndPressTheFocus) {
    struct Step {
        DesktopEvent Event;
        const char* Focused;
        int LeftClicks, RightClicks;
    };
    // One running sequence, with click counts that are totals so far. The stick rows show a latch:
    // 0.9 moves the focus, 0.2 frees the stick for another move, -0.5 is too little, -0.9 moves it
    // back and -1.0 adds nothing because the stick was not let back in between.
    const Step steps[] = {
        {Key(DesktopKey::Right), "Left", 0, 0}, // the first move takes the first button
        {Key(DesktopKey::Right), "Right", 0, 0},
        {Key(DesktopKey::Enter), "Right", 0, 1},
        {Key(DesktopKey::Enter, true), "Right", 0, 1}, // a held Enter presses once
        {Pad(GamepadButton::DpadLeft), "Left", 0, 1},
        {Pad(GamepadButton::A), "Left", 1, 1},
        {Key(DesktopKey::Escape), "Left", 1, 1}, // no back key in the menu
        {Pad(GamepadButton::B), "Left", 1, 1},
        {Stick(0.9f), "Right", 1, 1},
        {Stick(0.2f), "Right", 1, 1},  // back to the middle
        {Stick(-0.5f), "Right", 1, 1}, // not far enough
        {Stick(-0.9f), "Left", 1, 1},
        {Stick(-1.0f), "Left", 1, 1}, // held over: moves once
        {Key(DesktopKey::Space), "Left", 2, 1},
    };
    int index = 0;
    for (const Step& step : steps) {
        // No world tick follows, so the focus and the click must have changed by the time Handle
        // returns.
        feed.Handle(step.Event, ui);
        EXPECT_EQ(Focused(), step.Focused) << "step " << index;
        EXPECT_EQ(clicks["Left"], step.LeftClicks) << "step " << index;
        EXPECT_EQ(clicks["Right"], step.RightClicks) << "step " << index;
        ++index;
    }
}

TEST_F(FocusFeed, WheelAndPinchBecomeThePointersZoomForOneFrame) {
    DesktopEvent wheel;
    wheel.Type = Kind::Zoom;
    wheel.AxisValue = 1.5f;
    feed.Handle(wheel, ui);
    feed.Handle(wheel, ui);
    // Two events of 1.5 within one frame add up to 3.0; the later one does not replace the
    // earlier.
    EXPECT_FLOAT_EQ(ui.Pointer().ZoomDelta(), 3.0f);
    // The tick ends the frame and clears the zoom; otherwise one turn of the wheel would go on
    // zooming.
    world.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(ui.Pointer().ZoomDelta(), 0.0f);
}

} // namespace
