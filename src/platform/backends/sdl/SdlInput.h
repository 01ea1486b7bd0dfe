#pragma once
// Reads SDL's event queue into desktop events and keeps the held state of the keyboard and of
// every connected gamepad (opened and closed as they are plugged in and out).

#include "platform/backends/sdl/DesktopEvent.h"

#include <vector>

namespace engine::sdl {

// What the driving keys and the gamepad ask for at this moment.
struct ControlState {
    float Steer = 0;    // -1 full left .. 1 full right
    float Throttle = 0; // 0..1
    float Brake = 0;    // 0..1, also reverse once stopped
    bool Handbrake = false;
    bool Horn = false;
    bool Any = false; // some driving control is in use
};

// Gamepad buttons and keys that act once per press, for the driving layer.
struct ControlPresses {
    bool EngineToggle = false;
    bool GearUp = false;
    bool GearDown = false;
    bool Lights = false;
    bool IndicatorLeft = false;
    bool IndicatorRight = false;
    bool Camera = false;
    bool Pause = false;
};

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Moves every waiting event into events (appended); waits up to timeoutMs for the first
    // one when positive (used while the game is paused in the background).
    void Poll(std::vector<DesktopEvent>& events, int timeoutMs = 0);
    ControlState Controls() const;
    // The presses since the last call.
    ControlPresses TakePresses();
    int GamepadCount() const;

private:
    void OpenGamepad(int deviceIndex);
    void CloseGamepad(int instanceId);

    std::vector<void*> Gamepads;
    ControlPresses Presses;
};

} // namespace engine::sdl
