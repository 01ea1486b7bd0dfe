#pragma once
// The UI's runtime: knows the active canvases, hands the screen size to them, finds the
// topmost graphic under a screen point, sends pointer down, up and click to buttons and
// pointer-event elements, keeps the pointer's state, and lists what to draw in order.
// Installed in the world both as a system (it ends each frame's pointer axes) and as a service.
// Screen points are pixels from the lower-left corner (a backend with a top-left origin flips y).

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/ScreenInsets.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiKeepOut.h"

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

    PointerInput& Pointer() { return Input; }
    const PointerInput& Pointer() const { return Input; }
    // The keyboard and gamepad focus among the buttons of FocusScope subtrees.
    UiFocus& Focus() { return FocusState; }
    const UiFocus& Focus() const { return FocusState; }

    // Pointer events from the platform or a test.
    void PointerMove(Vector2 screenPoint);
    void PointerDown(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);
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

    void Collect(std::vector<UiDrawItem>& items) const;
    PressTarget PressTargetAt(Vector2 screenPoint) const;
    void Release();

    std::vector<Ref<Canvas>> Canvases;
    Vector2 Screen{1920, 1080};
    ScreenInsets Insets;
    PointerInput Input;
    UiFocus FocusState;
    PressTarget Pressed;
    std::vector<std::optional<UiKeepOut>> KeepOuts;
    InputKind LastInput = InputKind::Touch;
};

} // namespace engine
