#pragma once
// Looks around on foot with the mouse, a finger and the gamepad's right stick. A pointer looks
// while it is held down after a press on the view (one that found no on-screen element under it):
// dragging turns the view, as a finger does on a phone, and the pointer stays free, so SKIP and
// ENTER take a click at once. Releasing the button, losing the focus, or the game freezing under
// a panel or the pause ends the drag.

#include "platform/backends/sdl/DesktopEvent.h"

namespace game {
class LookInput;
}

namespace app {

class DesktopLookFeed {
public:
    // Applies one event; true when the look took it and nothing else should see it. For a press,
    // onTheView says whether it found no on-screen element under it (read for presses only).
    bool Handle(const engine::sdl::DesktopEvent& event, game::LookInput& look, bool onTheView = false);
    // Whether a drag is turning the view now.
    bool IsDragging() const { return DragPointer != NoDrag; }

private:
    static constexpr int NoDrag = -1;
    int DragPointer = NoDrag; // the pointer (0 the mouse, 1 and up fingers) whose drag looks
    float StickX = 0, StickY = 0;
};

} // namespace app
