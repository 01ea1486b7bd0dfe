#pragma once
// Turns the desktop's keys and gamepad into the menu's focus: arrows, the d-pad or the left stick
// move it between buttons, Enter, Space or the pad's A press the focused one; Escape or the pad's
// B close the overlay or full-screen ad on top (a page has no such close: its on-screen back
// buttons are the only way back, as on the phone). The mouse wheel and a pinch become the
// pointer's zoom.

#include "platform/backends/sdl/DesktopEvent.h"

namespace engine {
class UiSystem;
}

namespace app {

class DesktopFocusFeed {
public:
    // Share of the stick's travel that moves the focus once; it moves again after the stick
    // came back under the release share.
    static constexpr float StickPress = 0.6f;
    static constexpr float StickRelease = 0.3f;

    // Applies one event; true when it moved or pressed the focus, or zoomed.
    bool Handle(const engine::sdl::DesktopEvent& event, engine::UiSystem& ui);

private:
    bool Key(const engine::sdl::DesktopEvent& event, engine::UiSystem& ui);
    bool Button(const engine::sdl::DesktopEvent& event, engine::UiSystem& ui);
    bool Stick(const engine::sdl::DesktopEvent& event, engine::UiSystem& ui);

    bool StickXHeld = false, StickYHeld = false;
};

} // namespace app
