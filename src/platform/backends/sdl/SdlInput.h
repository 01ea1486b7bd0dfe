#pragma once
// Reads SDL's event queue into desktop events and keeps every connected gamepad open (opened
// and closed as they are plugged in and out).

#include "platform/backends/sdl/DesktopEvent.h"

#include <vector>

namespace engine::sdl {

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Moves every waiting event into events (appended); waits up to timeoutMs for the first
    // one when positive (used while the game is paused in the background).
    void Poll(std::vector<DesktopEvent>& events, int timeoutMs = 0);
    // Waits up to timeoutMs for an event without taking it; true when one is waiting.
    bool WaitForEvent(int timeoutMs);
    int GamepadCount() const;

private:
    // False when the device is no game controller, fails to open or is open already.
    bool OpenGamepad(int deviceIndex, int& instanceId);
    bool CloseGamepad(int instanceId); // false when it was not open

    std::vector<void*> Gamepads;
};

} // namespace engine::sdl
