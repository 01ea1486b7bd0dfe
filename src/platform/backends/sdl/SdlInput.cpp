/*
 * Turns SDL's window, key, mouse, touch and controller events into DesktopEvent values, and keeps
 * the game controllers open that those events come from. Poll drains SDL's queue: plain events are
 * translated in place through the lookup functions, while finger and hot-plug events go through
 * methods that update Fingers or Gamepads and may have the event dropped. Those two containers are
 * the state kept between calls. The constructor starts the controller subsystem and loads
 * mappings, but pads are opened only when Poll meets their added events, so Poll has to run
 * regularly for the pad list to stay current.
 */
#include "platform/backends/sdl/SdlInput.h"

#include "platform/engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

namespace engine::sdl {
namespace {

// Works on keycodes, which follow the keyboard layout, not on physical positions: W is the key
// that types w, wherever it sits. Keys not listed, the keypad's Enter among them, become Other and
// are still reported by Poll.
DesktopKey KeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
        return DesktopKey::Escape;
    case SDLK_F3:
        return DesktopKey::F3;
    case SDLK_F11:
        return DesktopKey::F11;
    case SDLK_F12:
        return DesktopKey::F12;
    case SDLK_RETURN:
        return DesktopKey::Enter;
    case SDLK_SPACE:
        return DesktopKey::Space;
    case SDLK_BACKSPACE:
        return DesktopKey::Back;
    case SDLK_UP:
        return DesktopKey::Up;
    case SDLK_DOWN:
        return DesktopKey::Down;
    case SDLK_LEFT:
        return DesktopKey::Left;
    case SDLK_RIGHT:
        return DesktopKey::Right;
    case SDLK_w:
        return DesktopKey::W;
    case SDLK_a:
        return DesktopKey::A;
    case SDLK_s:
        return DesktopKey::S;
    case SDLK_d:
        return DesktopKey::D;
    case SDLK_e:
        return DesktopKey::E;
    case SDLK_r:
        return DesktopKey::R;
    case SDLK_f:
        return DesktopKey::F;
    case SDLK_PAGEUP:
        return DesktopKey::PageUp;
    case SDLK_PAGEDOWN:
        return DesktopKey::PageDown;
    case SDLK_q:
        return DesktopKey::Q;
    case SDLK_x:
        return DesktopKey::X;
    case SDLK_z:
        return DesktopKey::Z;
    case SDLK_h:
        return DesktopKey::H;
    case SDLK_l:
        return DesktopKey::L;
    case SDLK_c:
        return DesktopKey::C;
    default:
        return DesktopKey::Other;
    }
}

// An axis outside the list becomes Other; Poll still passes its event on, so the reader has to
// ignore Other itself.
GamepadAxis AxisOf(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::TriggerRight;
    default:
        return GamepadAxis::Other;
    }
}

// Buttons with no entry here, such as the guide button and the stick presses, become Other and are
// delivered as such.
GamepadButton ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    default:
        return GamepadButton::Other;
    }
}

} // namespace

SdlInput::SdlInput(const std::string& mappingsFile) {
    // Failure here is not fatal: the object stays usable for window, key and pointer events, just
    // without pads or mappings.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("gamepads not available: ") + SDL_GetError());
        return;
    }
    // SDL has read SDL_GAMECONTROLLERCONFIG when it started; it is read again after the file so
    // that the mappings given for one run win over the ones kept.
    if (!mappingsFile.empty() && AddMappingsFile(mappingsFile) >= 0) AddEnvironmentMappings();
    // Devices present at start arrive as added events too.
}

int SdlInput::AddMappingsFile(const std::string& path) {
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined counts as missing and
    // gives 0.
    if (!std::filesystem::exists(path, error)) return 0;
    // Something that exists but is no regular file, such as a directory, gives -1 rather than 0,
    // and the constructor then does not add the environment's mappings again.
    if (!std::filesystem::is_regular_file(path, error)) {
        Log::Warning("gamepad mappings " + path + " is not a regular file; not read");
        return -1;
    }
    int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0)
        Log::Warning("gamepad mappings " + path + " not read: " + SDL_GetError());
    else
        Log::Info("gamepad mappings: " + std::to_string(added) + " from " + path);
    return added;
}

int SdlInput::AddEnvironmentMappings() {
    const char* text = SDL_getenv("SDL_GAMECONTROLLERCONFIG");
    if (!text) return 0;
    int added = 0;
    std::string all = text;
    // Cuts the text at newlines. For "a\nb" the first pass takes 0 to 1 and sets start to 2; the
    // second finds no newline, takes the rest up to 3 and sets start to 4, which ends the loop.
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        // SDL returns 1 for a new mapping and 0 for one that replaced a known pad's, so both count
        // as added. Blank lines and # comments are skipped.
        if (!line.empty() && line[0] != '#' && SDL_GameControllerAddMapping(line.c_str()) >= 0) ++added;
        start = end + 1;
    }
    return added;
}

// The pads are closed while their subsystem still runs; quitting it first would leave the stored
// pointers dangling.
SdlInput::~SdlInput() {
    for (void* pad : Gamepads)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// deviceIndex is a place in SDL's current device list and can shift as pads come and go. The
// instance id stays with the pad while it is connected, and the later axis, button and removal
// events carry it.
bool SdlInput::OpenGamepad(int deviceIndex, int& instanceId) {
    if (!SDL_IsGameController(deviceIndex)) return false;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return false;
    instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // Opening a pad that is already open returns the same pointer with its reference count raised.
    // Comparing pointers therefore finds the duplicate, and the close below gives back only the
    // extra reference, leaving the first one open.
    for (void* open : Gamepads) // a pad present at start can be announced twice
        if (open == pad) {
            SDL_GameControllerClose(pad);
            return false;
        }
    Gamepads.push_back(pad);
    // SDL may know no name for the pad and return null, which must not reach the string.
    Log::Info(std::string("gamepad connected: ") +
              (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
    return true;
}

bool SdlInput::CloseGamepad(int instanceId) {
    for (auto it = Gamepads.begin(); it != Gamepads.end(); ++it) {
        auto* pad = static_cast<SDL_GameController*>(*it);
        // An unplugged pad's object stays valid until it is closed, so its id can still be read
        // here.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instanceId) {
            SDL_GameControllerClose(pad);
            // The erase invalidates the iterator, so the loop has to end here.
            Gamepads.erase(it);
            return true;
        }
    }
    return false;
}

// Counts opened pads, not plugged-in ones: it is 0 until Poll has handled the added events, even
// for pads present at start.
int SdlInput::GamepadCount() const {
    return static_cast<int>(Gamepads.size());
}

// Each finger becomes a pointer numbered from 1 while it is down, the lowest number free; its
// position turns from a share of the window into window units. SDL's touch copy of the mouse
// is dropped: the mouse comes as itself.
bool SdlInput::Finger(const SDL_TouchFingerEvent& finger, DesktopEvent& out) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return false;
    SDL_Window* window = SDL_GetWindowFromID(finger.windowID);
    // The event may name no window that SDL still knows; the focused one then stands in. With
    // neither, the size stays 1 by 1 and the position remains a share from 0 to 1.
    if (!window) window = SDL_GetKeyboardFocus();
    int width = 1, height = 1;
    if (window) SDL_GetWindowSize(window, &width, &height);
    // For example, x = 0.25 in a window 1280 units wide gives 320.
    out.X = finger.x * static_cast<float>(width);
    out.Y = finger.y * static_cast<float>(height);
    out.DX = finger.dx * static_cast<float>(width);
    out.DY = finger.dy * static_cast<float>(height);
    auto known = Fingers.find(finger.fingerId);
    if (finger.type == SDL_FINGERDOWN) {
        // With numbers 1 and 3 in use, 1 is taken and 2 is free, so the new finger becomes 2.
        // Number 0 is left to the mouse.
        int number = 1;
        while (std::any_of(Fingers.begin(), Fingers.end(),
                           [number](const auto& f) { return f.second == number; }))
            ++number;
        if (known != Fingers.end()) number = known->second; // a second down without an up
        Fingers[finger.fingerId] = number;
        out.Type = DesktopEvent::Kind::PointerDown;
        out.PointerId = number;
        return true;
    }
    if (known == Fingers.end()) return false; // a finger that went down before the game saw it
    out.PointerId = known->second;
    out.Type = finger.type == SDL_FINGERUP ? DesktopEvent::Kind::PointerUp : DesktopEvent::Kind::PointerMove;
    // Erased last, since known is read above and is invalid after this. The number is then free
    // for the next finger, so a PointerId names a finger only from its down to its up.
    if (finger.type == SDL_FINGERUP) Fingers.erase(known);
    return true;
}

bool SdlInput::WaitForEvent(int timeoutMs) {
    return SDL_WaitEventTimeout(nullptr, timeoutMs) != 0;
}

void SdlInput::Poll(std::vector<DesktopEvent>& events, int timeoutMs) {
    SDL_Event e;
#if defined(__EMSCRIPTEN__)
    timeoutMs = 0; // the page's own loop waits between frames: a wait here would stall the tab
#endif
    // Only the first event is waited for; the rest are drained without waiting. If that first
    // event is one dropped below, Poll can return early with nothing appended.
    bool have = timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) != 0 : SDL_PollEvent(&e) != 0;
    while (have) {
        // A fresh value for each event, so fields a case does not set keep their defaults: mouse
        // events rely on this for PointerId 0.
        DesktopEvent out;
        bool keep = true;
        switch (e.type) {
        case SDL_QUIT:
            out.Type = DesktopEvent::Kind::Quit;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // SDL sends this for size changes made by the user and by the program alike. The event
            // carries no size, so the reader has to ask the window for it.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                out.Type = DesktopEvent::Kind::Resized;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.Type = DesktopEvent::Kind::FocusLost;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.Type = DesktopEvent::Kind::FocusGained;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                out.Type = DesktopEvent::Kind::Minimised;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                out.Type = DesktopEvent::Kind::Restored;
                break;
#if defined(__EMSCRIPTEN__)
            // A hidden tab is the browser's minimised window.
            case SDL_WINDOWEVENT_HIDDEN:
                out.Type = DesktopEvent::Kind::Minimised;
                break;
            case SDL_WINDOWEVENT_SHOWN:
                out.Type = DesktopEvent::Kind::Restored;
                break;
#endif
            default:
                keep = false;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.Type = e.type == SDL_KEYDOWN ? DesktopEvent::Kind::KeyDown : DesktopEvent::Kind::KeyUp;
            out.Key = KeyOf(e.key.keysym.sym);
            out.Repeat = e.key.repeat != 0;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch comes as its finger events below; SDL's mouse copy of it is dropped.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) {
                // Only the left button acts as a pointer. The break leaves the switch, not the
                // loop, so the remaining events are still read.
                keep = false;
                break;
            }
            out.Type = e.type == SDL_MOUSEBUTTONDOWN ? DesktopEvent::Kind::PointerDown
                                                     : DesktopEvent::Kind::PointerUp;
            out.X = static_cast<float>(e.button.x);
            out.Y = static_cast<float>(e.button.y);
            break;
        case SDL_MOUSEMOTION:
            // The fields below are filled in either way; keep alone decides whether the event is
            // passed on.
            keep = e.motion.which != SDL_TOUCH_MOUSEID;
            out.Type = DesktopEvent::Kind::PointerMove;
            out.X = static_cast<float>(e.motion.x);
            out.Y = static_cast<float>(e.motion.y);
            out.DX = static_cast<float>(e.motion.xrel);
            out.DY = static_cast<float>(e.motion.yrel);
            break;
        case SDL_MOUSEWHEEL:
            out.Type = DesktopEvent::Kind::Zoom;
            // With flipped (natural) scrolling SDL reports the opposite sign, so -0.5 becomes 0.5
            // and positive means the same on both settings. preciseY keeps the fractions of a
            // notch that smooth wheels and touchpads send.
            out.AxisValue = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            keep = Finger(e.tfinger, out);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, which OpenGamepad turns into the instance id. In the
            // removed event below, which already is the instance id.
            keep = OpenGamepad(e.cdevice.which, out.GamepadId);
            out.Type = DesktopEvent::Kind::GamepadAdded;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A removal is passed on only for a pad that was open, so devices that were never
            // announced as added are not announced as removed.
            keep = CloseGamepad(e.cdevice.which);
            out.Type = DesktopEvent::Kind::GamepadRemoved;
            out.GamepadId = e.cdevice.which;
            break;
        case SDL_CONTROLLERAXISMOTION: {
            out.Type = DesktopEvent::Kind::GamepadAxisMoved;
            out.Axis = AxisOf(e.caxis.axis);
            out.GamepadId = e.caxis.which;
            // SDL's range is -32768 to 32767, so full left gives about -1.00003 and needs the
            // clamp. Triggers start at 0 and end at 1. No dead zone is applied, so the small drift
            // of a resting stick comes through.
            float value = static_cast<float>(e.caxis.value) / 32767.0f;
            out.AxisValue = std::clamp(value, -1.0f, 1.0f);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            out.Type = e.type == SDL_CONTROLLERBUTTONDOWN ? DesktopEvent::Kind::GamepadButtonDown
                                                          : DesktopEvent::Kind::GamepadButtonUp;
            out.Button = ButtonOf(e.cbutton.button);
            out.GamepadId = e.cbutton.which;
            break;
        default:
            keep = false;
        }
        if (keep) events.push_back(out);
        // Reached for dropped events too, so an ignored one does not hold up those behind it.
        have = SDL_PollEvent(&e) != 0;
    }
}

} // namespace engine::sdl
