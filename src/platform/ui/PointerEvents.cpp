/*
 * Pairs each accepted press with the release of the same pointer.
 */
#include "platform/ui/PointerEvents.h"

namespace engine {

void PointerEvents::PointerDown(int pointer, Vector2 at) {
    if (!IsActiveAndEnabled() || IsPressed()) return;
    Holder = pointer;
    PressPoint = at;
    // Runs last, so listeners already see the new HeldBy() and HeldFrom().
    OnPointerDown.Invoke();
}

void PointerEvents::PointerUp(int pointer) {
    if (Holder == NoPointer || Holder != pointer) return;
    Holder = NoPointer;
    if (IsActiveAndEnabled()) OnPointerUp.Invoke();
}

} // namespace engine
