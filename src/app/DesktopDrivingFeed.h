#pragma once
// Turns the desktop's key and gamepad events into the driving layer's inputs: held keys and the
// pad's stick and triggers into DrivingInput, presses into the gear lever and the dashboard
// buttons of the on-screen controls, so keys and touch shift and switch the same way.

#include "platform/backends/sdl/DesktopEvent.h"

namespace game {
class DrivingInput;
class MobileInput;
} // namespace game

namespace app {

class DesktopDrivingFeed {
public:
    // Applies one event. The dashboard (gear lever, engine, indicators) may be null, as in
    // scenes without driving controls. True when the event was a driving control.
    bool Handle(const engine::sdl::DesktopEvent& event, game::DrivingInput& input,
                game::MobileInput* dashboard);
    // Lets go of every key, stick and trigger, as when the window loses focus.
    void ReleaseAll(game::DrivingInput& input);

    int ConnectedGamepads() const { return Gamepads; }

private:
    void Connect(game::DrivingInput& input);
    bool Key(const engine::sdl::DesktopEvent& event, game::DrivingInput& input, game::MobileInput* dashboard);
    bool Axis(const engine::sdl::DesktopEvent& event, game::DrivingInput& input);
    bool Button(const engine::sdl::DesktopEvent& event, game::DrivingInput& input,
                game::MobileInput* dashboard);

    int Gamepads = 0;
};

} // namespace app
