#pragma once
// Reads SDL's event queue into desktop events (each finger of a touch screen its own pointer)
// and keeps every connected gamepad open (opened and closed as they are plugged in and out).
// Pads SDL does not know work through mappings in SDL_GameControllerDB format: from a file the
// player keeps, and from SDL_GAMECONTROLLERCONFIG.

#include "platform/backends/sdl/DesktopEvent.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SDL_TouchFingerEvent;

namespace engine::sdl {

class SdlInput {
public:
    // mappingsFile: a file of gamepad mappings read at start when it exists; empty: none. The
    // mappings of SDL_GAMECONTROLLERCONFIG win over the file's for the same pad.
    explicit SdlInput(const std::string& mappingsFile = {});
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Moves every waiting event into events (appended); waits up to timeoutMs for the first
    // one when positive (used while the game is paused in the background).
    void Poll(std::vector<DesktopEvent>& events, int timeoutMs = 0);
    // Waits up to timeoutMs for an event without taking it; true when one is waiting.
    bool WaitForEvent(int timeoutMs);
    int GamepadCount() const;

    // Adds the mappings of a file; the number added, or -1 (with a warning) when it exists but
    // cannot be read. A missing file adds none, quietly.
    static int AddMappingsFile(const std::string& path);
    // Adds SDL_GAMECONTROLLERCONFIG's mappings (one a line) again, so they win over a file's.
    static int AddEnvironmentMappings();

private:
    // False when the device is no game controller, fails to open or is open already.
    bool OpenGamepad(int deviceIndex, int& instanceId);
    bool CloseGamepad(int instanceId); // false when it was not open
    // A finger's event as a pointer event; false for one to drop.
    bool Finger(const SDL_TouchFingerEvent& finger, DesktopEvent& out);

    std::vector<void*> Gamepads;
    std::map<std::int64_t, int> Fingers; // SDL's finger id to its pointer number, while down
};

} // namespace engine::sdl
