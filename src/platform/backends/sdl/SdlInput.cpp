#include "platform/backends/sdl/SdlInput.h"

#include "platform/engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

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
    default:
        return DesktopKey::Other;
    }
}

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
    return std::fabs(v) < 0.12f ? 0.0f : std::clamp(v, -1.0f, 1.0f); // dead zone
}

} // namespace

SdlInput::SdlInput() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("gamepads not available: ") + SDL_GetError());
    // Devices present at start arrive as added events too.
}

SdlInput::~SdlInput() {
    for (void* pad : Gamepads)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::OpenGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        Gamepads.push_back(pad);
        Log::Info(std::string("gamepad connected: ") +
                  (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
    }
}

void SdlInput::CloseGamepad(int instanceId) {
    for (auto it = Gamepads.begin(); it != Gamepads.end(); ++it) {
        auto* pad = static_cast<SDL_GameController*>(*it);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instanceId) {
            SDL_GameControllerClose(pad);
            Gamepads.erase(it);
            return;
        }
    }
}

int SdlInput::GamepadCount() const {
    return static_cast<int>(Gamepads.size());
}

void SdlInput::Poll(std::vector<DesktopEvent>& events, int timeoutMs) {
    SDL_Event e;
    bool have = timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) != 0 : SDL_PollEvent(&e) != 0;
    while (have) {
        DesktopEvent out;
        bool keep = true;
        switch (e.type) {
        case SDL_QUIT:
            out.Type = DesktopEvent::Kind::Quit;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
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
            default:
                keep = false;
            }
            break;
        case SDL_KEYDOWN:
            out.Type = DesktopEvent::Kind::KeyDown;
            out.Key = KeyOf(e.key.keysym.sym);
            out.Repeat = e.key.repeat != 0;
            if (!out.Repeat) {
                switch (e.key.keysym.sym) {
                case SDLK_e:
                    Presses.EngineToggle = true;
                    break;
                case SDLK_PAGEUP:
                case SDLK_r:
                    Presses.GearUp = true;
                    break;
                case SDLK_PAGEDOWN:
                case SDLK_f:
                    Presses.GearDown = true;
                    break;
                case SDLK_l:
                    Presses.Lights = true;
                    break;
                case SDLK_q:
                    Presses.IndicatorLeft = true;
                    break;
                case SDLK_x:
                    Presses.IndicatorRight = true;
                    break;
                case SDLK_c:
                    Presses.Camera = true;
                    break;
                case SDLK_p:
                    Presses.Pause = true;
                    break;
                default:
                    break;
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch arrives as the left button too (SDL's touch-to-mouse), so the phone controls work.
            if (e.button.button != SDL_BUTTON_LEFT) {
                keep = false;
                break;
            }
            out.Type = e.type == SDL_MOUSEBUTTONDOWN ? DesktopEvent::Kind::PointerDown
                                                     : DesktopEvent::Kind::PointerUp;
            out.X = static_cast<float>(e.button.x);
            out.Y = static_cast<float>(e.button.y);
            break;
        case SDL_MOUSEMOTION:
            out.Type = DesktopEvent::Kind::PointerMove;
            out.X = static_cast<float>(e.motion.x);
            out.Y = static_cast<float>(e.motion.y);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenGamepad(e.cdevice.which);
            out.Type = DesktopEvent::Kind::GamepadAdded;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseGamepad(e.cdevice.which);
            out.Type = DesktopEvent::Kind::GamepadRemoved;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            keep = false;
            switch (e.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_Y:
                Presses.EngineToggle = true;
                break;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                Presses.GearUp = true;
                break;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                Presses.GearDown = true;
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                Presses.Lights = true;
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                Presses.IndicatorLeft = true;
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                Presses.IndicatorRight = true;
                break;
            case SDL_CONTROLLER_BUTTON_BACK:
                Presses.Camera = true;
                break;
            case SDL_CONTROLLER_BUTTON_START:
                Presses.Pause = true;
                break;
            default:
                break;
            }
            break;
        default:
            keep = false;
        }
        if (keep) events.push_back(out);
        have = SDL_PollEvent(&e) != 0;
    }
}

ControlState SdlInput::Controls() const {
    ControlState state;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto held = [keys](SDL_Scancode a, SDL_Scancode b) { return keys[a] || keys[b]; };
    state.Steer = (held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) ? 1.0f : 0.0f) -
                  (held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A) ? 1.0f : 0.0f);
    state.Throttle = held(SDL_SCANCODE_UP, SDL_SCANCODE_W) ? 1.0f : 0.0f;
    state.Brake = held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S) ? 1.0f : 0.0f;
    state.Handbrake = keys[SDL_SCANCODE_SPACE] != 0;
    state.Horn = keys[SDL_SCANCODE_H] != 0;
    for (void* p : Gamepads) {
        auto* pad = static_cast<SDL_GameController*>(p);
        float steer = Axis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        if (std::fabs(steer) > std::fabs(state.Steer)) state.Steer = steer;
        state.Throttle = std::max(state.Throttle, Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        state.Brake = std::max(state.Brake, Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        state.Handbrake = state.Handbrake || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B);
        state.Horn = state.Horn || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_X);
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A)) state.Throttle = 1.0f;
    }
    state.Any = state.Steer != 0 || state.Throttle > 0 || state.Brake > 0 || state.Handbrake || state.Horn;
    return state;
}

ControlPresses SdlInput::TakePresses() {
    ControlPresses taken = Presses;
    Presses = {};
    return taken;
}

} // namespace engine::sdl
