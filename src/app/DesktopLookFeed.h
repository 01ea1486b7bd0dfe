#pragma once
// Looks around on foot with the mouse and the gamepad's right stick. While the walking character
// wants the mouse, the window holds it (hidden, relative): its movement turns the view and its
// presses reach no button. Escape lets it go, so the on-screen buttons (skip, enter) can be
// clicked; a click on the view, with no button under it, takes it again. Losing the focus, or the
// game freezing under a panel or the pause, lets it go too.

#include "platform/backends/sdl/DesktopEvent.h"

namespace game {
class LookInput;
}

namespace app {

class DesktopLookFeed {
public:
    // Applies one event; true when the look took it and nothing else should see it.
    bool Handle(const engine::sdl::DesktopEvent& event, game::LookInput& look);
    // A press that found no button under it while the mouse was let go: hold it again.
    void PressedOnTheView() { LetGo = false; }
    // Whether the window should hold the mouse now; called once a frame.
    bool Holds(const game::LookInput& look, bool focused);
    // Whether the mouse is let go by Escape while the character wants it.
    bool IsLetGo() const { return LetGo; }

private:
    bool Held = false;  // as decided by the last Holds
    bool LetGo = false; // Escape let go of it while the character walks
    float StickX = 0, StickY = 0;
};

} // namespace app
