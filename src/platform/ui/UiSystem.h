#pragma once
// The UI's runtime: knows the active canvases, hands the screen size to them, finds the
// topmost graphic under a screen point, sends pointer down, up and click to buttons and
// pointer-event elements, keeps the pointers' state, and lists what to draw in order. Every
// pointer is its own: the mouse, and each finger on a touch screen, so one thumb holds a pedal
// while the other steers; two fingers held pinch to zoom.
// Installed in the world both as a system (it ends each frame's pointer axes) and as a service.
// Screen points are pixels from the lower-left corner (a backend with a top-left origin flips y).

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/ScreenInsets.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiKeepOut.h"

#include <map>
#include <optional>
#include <vector>

namespace engine {

class Button;
class Canvas;
class Graphic;
class PointerEvents;

// The kind of device the player used last, so that hints name the right keys.
enum class InputKind { Touch, Keyboard, Gamepad };

class UiSystem final : public WorldSystem {
public:
    UiSystem() = default;

    // Adds the system to the world and provides it as a service; returns the one installed.
    static UiSystem& Install(World& world);
    // The current world's system; stops with a message when none was installed.
    static UiSystem& Current();

    // The screen in pixels, handed to every canvas (default 1920x1080).
    void SetScreenSize(int width, int height);
    Vector2 ScreenSize() const { return Screen; }
    // The screen's edges under a notch, rounded corners or a home bar, in pixels, handed to
    // every canvas; elements that keep to the safe area stay inside them (default: none).
    void SetSafeInsets(ScreenInsets insets);
    ScreenInsets SafeInsets() const { return Insets; }

    // Pointer numbers: the mouse is 0, the fingers of a touch screen 1 and up.
    static constexpr int MousePointer = 0;
    // Zoom notches for two fingers moving apart by the screen's shorter side.
    float PinchNotchesPerScreen = 20;

    // The primary pointer: the mouse, or the first finger down while no other was. Its movement
    // makes the "Mouse X" / "Mouse Y" axes, which stand still while two or more are held.
    PointerInput& Pointer() { return Input; }
    const PointerInput& Pointer() const { return Input; }
    // Where a pointer is: the mouse once seen, a finger while it is down; nothing otherwise.
    std::optional<Vector2> PointerPosition(int pointer) const;
    // How many pointers are held down now (the mouse's button counts as one).
    int HeldPointerCount() const { return static_cast<int>(Presses.size()); }
    // The keyboard and gamepad focus among the buttons of FocusScope subtrees.
    UiFocus& Focus() { return FocusState; }
    const UiFocus& Focus() const { return FocusState; }

    // Pointer events from the platform or a test, by pointer number.
    void PointerMove(Vector2 screenPoint, int pointer = MousePointer);
    void PointerDown(Vector2 screenPoint, int pointer = MousePointer);
    void PointerUp(Vector2 screenPoint, int pointer = MousePointer);
    // Lets go of every held pointer without a click, as when the window loses the input.
    void ReleaseAllPointers();
    // Down and up at one point; returns whether a raycast target was under it.
    bool Tap(Vector2 screenPoint);

    // The topmost raycast-target graphic under the point among the active canvases, or nullptr.
    // Later canvases (SortOrder) and later siblings lie on top; empty rectangles are never hit.
    Graphic* Raycast(Vector2 screenPoint) const;
    // Every visible graphic of the active canvases, back to front.
    std::vector<UiDrawItem> DrawList() const;
    // The active root canvases, back to front.
    std::vector<Canvas*> ActiveCanvases() const;

    // Set by the platform at each press of a key, a pad's button or the pointer (Touch).
    void SetInputKind(InputKind kind) { LastInput = kind; }
    InputKind LastInputKind() const { return LastInput; }

    // The areas that elements keep clear of, by number (banner slots use their slot's index).
    void SetKeepOut(int index, UiKeepOut area);
    void ClearKeepOuts() { KeepOuts.clear(); }
    // The area of that number, or nothing when none is set.
    std::optional<UiKeepOut> KeepOut(int index) const;

    // Called by canvases as they are enabled and disabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    void LateFrame() override { Input.EndFrame(); }

private:
    struct PressTarget {
        Ref<GameObject> Object;
        Ref<Button> ClickTarget;
        Ref<PointerEvents> Events;
    };
    // A pointer held down: what it pressed and where it is.
    struct Press {
        PressTarget Target;
        Vector2 At;
    };

    void Collect(std::vector<UiDrawItem>& items) const;
    PressTarget PressTargetAt(Vector2 screenPoint) const;
    // Ends one pointer's press without a click.
    void Release(int pointer);
    static void LetGo(const PressTarget& target, int pointer);
    // A held pointer's slide off or onto an element held only while a pointer is over it.
    void FollowSlide(int pointer, Press& press);
    // Zoom from the change of distance between the only two held pointers.
    void Pinch(int pointer, Vector2 to);

    std::vector<Ref<Canvas>> Canvases;
    Vector2 Screen{1920, 1080};
    ScreenInsets Insets;
    PointerInput Input;
    UiFocus FocusState;
    std::map<int, Press> Presses;   // by pointer number, while held
    std::optional<Vector2> MouseAt; // the mouse's last position
    int Primary = MousePointer;     // the pointer feeding Input
    std::vector<std::optional<UiKeepOut>> KeepOuts;
    InputKind LastInput = InputKind::Touch;
};

} // namespace engine
