/*
 * Sums pointer movement; the first position only places the pointer, with nothing earlier to
 * measure from.
 */
#include "platform/ui/PointerInput.h"

namespace engine {

void PointerInput::MoveTo(Vector2 position) {
    if (Placed) Moved = Moved + (position - Where);
    JumpTo(position);
}

void PointerInput::JumpTo(Vector2 position) {
    Where = position;
    Placed = true;
}

} // namespace engine
