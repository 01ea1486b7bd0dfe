#pragma once
// Window, pointer and key events of the desktop, in plain terms, so the program that runs the
// game loop needs no SDL header.

namespace engine::sdl {

enum class DesktopKey { Other, Escape, F3, F11, F12, Enter, Space, Back };

struct DesktopEvent {
    enum class Kind {
        Quit,
        Resized,
        FocusLost,
        FocusGained,
        Minimised,
        Restored,
        KeyDown,
        PointerDown,
        PointerUp,
        PointerMove,
        GamepadAdded,
        GamepadRemoved,
    };
    Kind Type = Kind::Quit;
    DesktopKey Key = DesktopKey::Other;
    bool Repeat = false; // a key held down repeats
    float X = 0, Y = 0;  // pointer position in window units, from the top left
    int PointerId = 0;   // 0 the mouse, 1 and up touch fingers
};

} // namespace engine::sdl
