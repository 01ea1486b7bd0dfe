#pragma once
// Turns the desktop's key and gamepad events into the driving layer's inputs: held keys and the
// pad's stick and triggers into DrivingInput, presses into the gear lever and the dashboard
// buttons of the on-screen controls, so keys and touch shift and switch the same way.

#include "platform/backends/sdl/DesktopEvent.h"

namespace engine {
class DrivingInput;
class MobileInput;
} // namespace engine

namespace app {

class DesktopDrivingFeed {
public:
    // Applies one event. The dashboard (gear lever, engine, indicators) may be null, as in
    // scenes without driving controls. True when the event was a driving control.
    bool Handle(const engine::sdl::DesktopEvent& event, engine::DrivingInput& input,
                engine::MobileInput* dashboard);
    // Lets go of every key, stick and trigger, as when the window loses focus.
    void ReleaseAll(engine::DrivingInput& input);

    int ConnectedGamepads() const { return Gamepads; }

private:
    void Connect(engine::DrivingInput& input);
    bool Key(const engine::sdl::DesktopEvent& event, engine::DrivingInput& input,
             engine::MobileInput* dashboard);
    bool Axis(const engine::sdl::DesktopEvent& event, engine::DrivingInput& input);
    bool Button(const engine::sdl::DesktopEvent& event, engine::DrivingInput& input,
                engine::MobileInput* dashboard);

    int Gamepads = 0;
};

} // namespace app
