/*
 * Pairs each up with an earlier down; the flag changes before the listeners run, so they see the
 * new state.
 */
#include "platform/ui/PointerEvents.h"

namespace engine {

void PointerEvents::PointerDown() {
    if (!IsActiveAndEnabled()) return;
    Pressed = true;
    OnPointerDown.Invoke();
}

void PointerEvents::PointerUp() {
    if (!Pressed) return;
    Pressed = false;
    if (IsActiveAndEnabled()) OnPointerUp.Invoke();
}

} // namespace engine
