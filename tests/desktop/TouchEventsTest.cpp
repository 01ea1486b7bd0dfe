// A touch screen through SDL's event queue: each finger becomes a pointer numbered from 1 while
// it is down, at its place in window units, and SDL's mouse copy of a touch is dropped. SDL's
// dummy video driver gives a window without a display.

#include "platform/backends/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::sdl::DesktopEvent;
using Kind = DesktopEvent::Kind;

class TouchEvents : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Window = SDL_CreateWindow("touch", 0, 0, 800, 400, SDL_WINDOW_HIDDEN);
        ASSERT_NE(Window, nullptr) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        if (Window) SDL_DestroyWindow(Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = SDL_GetWindowID(Window);
        SDL_PushEvent(&e);
    }
    void TouchMouse(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.windowID = SDL_GetWindowID(Window);
        SDL_PushEvent(&e);
    }
    std::vector<DesktopEvent> Poll() {
        std::vector<DesktopEvent> events, pointers;
        Input.Poll(events);
        for (const DesktopEvent& event : events)
            if (event.Type == Kind::PointerDown || event.Type == Kind::PointerUp ||
                event.Type == Kind::PointerMove)
                pointers.push_back(event);
        return pointers;
    }

    SDL_Window* Window = nullptr;
    engine::sdl::SdlInput Input;
};

TEST_F(TouchEvents, EachFingerIsAPointerOfItsOwnAtItsPlaceInTheWindow) {
    Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f);
    TouchMouse(SDL_MOUSEBUTTONDOWN); // SDL's copy of the first finger as the mouse
    Finger(SDL_FINGERDOWN, 7, 0.9f, 0.9f);
    Finger(SDL_FINGERMOTION, 1001, 0.55f, 0.25f);
    Finger(SDL_FINGERUP, 1001, 0.55f, 0.25f);
    TouchMouse(SDL_MOUSEBUTTONUP);
    Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f); // the lowest number free again
    Finger(SDL_FINGERUP, 555, 0.1f, 0.1f);  // a finger that went down before the game saw it
    std::vector<DesktopEvent> got = Poll();
    ASSERT_EQ(got.size(), 5u);
    struct Expected {
        Kind Type;
        int Pointer;
        float X, Y;
    };
    const Expected expected[] = {{Kind::PointerDown, 1, 400, 100},
                                 {Kind::PointerDown, 2, 720, 360},
                                 {Kind::PointerMove, 1, 440, 100},
                                 {Kind::PointerUp, 1, 440, 100},
                                 {Kind::PointerDown, 1, 80, 40}};
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].Type, expected[i].Type);
        EXPECT_EQ(got[i].PointerId, expected[i].Pointer);
        EXPECT_NEAR(got[i].X, expected[i].X, 0.01f);
        EXPECT_NEAR(got[i].Y, expected[i].Y, 0.01f);
    }
}

TEST_F(TouchEvents, TheMouseIsStillPointerZero) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 40;
    SDL_PushEvent(&e);
    std::vector<DesktopEvent> got = Poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].PointerId, 0);
    EXPECT_EQ(got[0].X, 30);
}

} // namespace
