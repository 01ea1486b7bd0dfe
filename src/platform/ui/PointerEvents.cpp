#include "platform/ui/PointerEvents.h"

namespace engine {

void PointerEvents::PointerDown(int pointer) {
    if (!IsActiveAndEnabled() || IsPressed()) return;
    Holder = pointer;
    OnPointerDown.Invoke();
}

void PointerEvents::PointerUp(int pointer) {
    if (Holder == NoPointer || Holder != pointer) return;
    Holder = NoPointer;
    if (IsActiveAndEnabled()) OnPointerUp.Invoke();
}

} // namespace engine
