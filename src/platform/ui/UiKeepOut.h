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
    Rect On(Vector2 canvasSize) const { return Within({0, 0, canvasSize.x, canvasSize.y}); }
    // The area hung from that point of a part of the canvas (its safe area), in canvas units.
    Rect Within(const Rect& part) const {
        float width = FullWidth ? part.Width : Size.x;
        float x = part.X + (FullWidth ? 0 : (part.Width - width) * Anchor.x);
        float y = part.Y + (part.Height - Size.y) * Anchor.y;
        return {x, y, width, Size.y};
    }
};

} // namespace engine
