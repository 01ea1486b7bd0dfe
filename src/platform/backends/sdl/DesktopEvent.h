#pragma once
// Window, pointer, key and gamepad events of the desktop, in plain terms, so the program that
// runs the game loop needs no SDL header.

namespace engine::sdl {

enum class DesktopKey {
    Other,
    Escape,
    F3,
    F11,
    F12,
    Enter,
    Space,
    Back,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    E,        // engine on and off
    R,        // gear lever down, towards reverse
    F,        // gear lever up, towards forward (drive)
    PageUp,   // as F
    PageDown, // as R
    Q,        // left indicator
    X,        // right indicator
    Z,        // hazard lights
    L,        // headlights
    C,        // next camera
    H,        // horn, while held
};

// The pad's axes and buttons the game uses, named as SDL's game controller layout names them.
enum class GamepadAxis { Other, LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
enum class GamepadButton {
    Other,
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadLeft,
    DpadRight,
    DpadUp,
    DpadDown,
};

struct DesktopEvent {
    enum class Kind {
        Quit,
        Resized,
        FocusLost,
        FocusGained,
        Minimised,
        Restored,
        KeyDown,
        KeyUp,
        PointerDown,
        PointerUp,
        PointerMove,
        Zoom, // mouse wheel or pinch: AxisValue notches, positive zooms in
        GamepadAdded,
        GamepadRemoved,
        GamepadAxisMoved,
        GamepadButtonDown,
        GamepadButtonUp,
    };
    Kind Type = Kind::Quit;
    DesktopKey Key = DesktopKey::Other;
    bool Repeat = false;  // a key held down repeats
    float X = 0, Y = 0;   // pointer position in window units, from the top left
    float DX = 0, DY = 0; // pointer movement since the last move, window units (also while held)
    int PointerId = 0;    // 0 the mouse, 1 and up touch fingers
    GamepadAxis Axis = GamepadAxis::Other;
    float AxisValue = 0; // sticks -1..1 (left, up negative), triggers 0..1
    GamepadButton Button = GamepadButton::Other;
    int GamepadId = 0; // SDL's instance id of the pad
};

} // namespace engine::sdl
