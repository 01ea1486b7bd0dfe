#pragma once
// Pointer-down and pointer-up listeners of a UI element, for controls held rather than
// clicked (pedals, a horn). The UiSystem sends the up to the element that got the down,
// wherever the pointer is released; an element deactivated while held gets no up.

#include "platform/engine/Component.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class PointerEvents : public Component {
public:
    UiEvent OnPointerDown;
    UiEvent OnPointerUp;

    bool IsPressed() const { return Pressed; }

    // Called by the UiSystem.
    void PointerDown();
    void PointerUp();

protected:
    void OnDisable() override { Pressed = false; }

private:
    bool Pressed = false;
};

} // namespace engine
