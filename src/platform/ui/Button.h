#pragma once
// A pressable control: runs its click listeners when clicked while active, enabled and
// interactable, and tints its target graphic by state (normal, pressed, disabled).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiEvent.h"

#include <functional>

namespace engine {

class GameObject;
class Graphic;

// Tints multiplied into the target graphic's colour.
struct ButtonColors {
    Color Normal{1, 1, 1, 1};
    Color Pressed{0.78f, 0.78f, 0.78f, 1};
    Color Disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component {
public:
    UiEvent OnClick;
    // The graphic tinted by state; when empty, the Image on this object.
    Ref<Graphic> TargetGraphic;
    ButtonColors Colors;
    // Shown while the button is not interactable and hidden while it is: a padlock on a level
    // that is not open yet. Optional.
    Ref<GameObject> DisabledMark;

    // A press runs the listeners only while this holds: the button's screen is ready (a menu
    // whose stand is still being filled is not). Empty: always. It leaves the look alone.
    std::function<bool()> TakesPresses;

    bool IsInteractable() const { return Interactable; }
    void SetInteractable(bool interactable);
    bool IsReady() const { return !TakesPresses || TakesPresses(); }
    // Runs the click listeners if active, enabled, interactable and ready; returns whether it did.
    bool Click();

    // Held down by the pointer right now; set by the UiSystem.
    bool IsPressed() const { return Pressed; }
    void SetPressed(bool pressed);
    // Re-applies the tint of the current state to the target graphic.
    void ApplyLook();

protected:
    void OnEnable() override { ApplyLook(); }
    void OnDisable() override;

private:
    Graphic* Target() const;

    bool Interactable = true;
    bool Pressed = false;
};

} // namespace engine
