#pragma once
// A part of the screen that the UI keeps its elements out of, such as where a banner ad shows:
// a rectangle hung from a point of the canvas, in canvas units. Elements that name the area
// (RectTransform::KeepClearOf) are laid out in what is left of their parent beside it.

#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

namespace engine {

struct UiKeepOut {
    Vector2 Anchor{0.5f, 0.5f}; // the canvas point it hangs from, also its own pivot, 0..1
    Vector2 Size{0, 0};         // canvas units
    bool FullWidth = false;     // spans the canvas's whole width; Size.x is then ignored

    // The area on a canvas of this size, in canvas units from its lower-left corner.
    Rect On(Vector2 canvasSize) const {
        float width = FullWidth ? canvasSize.x : Size.x;
        float x = FullWidth ? 0 : (canvasSize.x - width) * Anchor.x;
        float y = (canvasSize.y - Size.y) * Anchor.y;
        return {x, y, width, Size.y};
    }
};

} // namespace engine
