#pragma once
// Pointer-down and pointer-up listeners of a UI element, for controls held rather than
// clicked (pedals, a horn). One pointer holds the element at a time: the first finger that
// presses it; another finger on it meanwhile does nothing to it. The UiSystem sends the up to
// the element that got the down, wherever that pointer is released; an element deactivated
// while held gets no up.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class PointerEvents : public Component {
public:
    static constexpr int NoPointer = -1;

    UiEvent OnPointerDown;
    UiEvent OnPointerUp;
    // Held only while its pointer is over it, as a pedal under a thumb: sliding off releases
    // it, and a held pointer that slides onto it from no other control presses it.
    bool HeldOnlyWhileOver = false;

    bool IsPressed() const { return Holder != NoPointer; }
    // The pointer holding it (the UiSystem's numbering), or NoPointer.
    int HeldBy() const { return Holder; }
    // Where the holding pointer took it, in screen pixels: a control that follows its finger
    // starts from here, even when the finger moved on before the control's next update.
    Vector2 HeldFrom() const { return PressPoint; }

    // Called by the UiSystem. A down changes nothing while another pointer holds the element
    // or it is inactive; an up from any pointer but the holder is ignored.
    void PointerDown(int pointer = 0, Vector2 at = {});
    void PointerUp(int pointer = 0);

protected:
    void OnDisable() override { Holder = NoPointer; }

private:
    int Holder = NoPointer;
    Vector2 PressPoint;
};

} // namespace engine
