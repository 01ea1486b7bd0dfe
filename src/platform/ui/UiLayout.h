#pragma once
// Where a UI element sits. Local is its rectangle in its own units, relative to its pivot;
// canvas units follow as Origin + Scale * local. Layout runs from the root canvas down: an
// element's anchors pick a point (or a stretch) of its parent's rectangle, its transform's
// local x and y are its anchored position there, and its local scale scales it about its
// pivot. Rotation does not take part. An element that names keep-out areas (banner slots) is
// laid out in the largest part of its parent beside them, scaled down to fit there whole; one that
// keeps to the safe area likewise in the part of its parent clear of a notch or rounded corners
// (banners hang inside that part too). An object without a RectTransform fills its parent.

#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas;
class Transform;

struct UiLayout {
    Rect Local;
    Vector2 Origin;
    Vector2 Scale{1, 1};
    Vector2 CanvasSize{1920, 1080};  // of the root canvas, in canvas units
    Rect SafeArea{0, 0, 1920, 1080}; // of the root canvas: the part clear of a notch, canvas units

    // The element's rectangle in canvas units, from the canvas's lower-left corner.
    Rect CanvasRect() const;

    // The layout of a canvas object: the whole canvas.
    static UiLayout ForCanvas(const Canvas& canvas);
    // The layout of an element inside a parent laid out as given.
    static UiLayout ForChild(const UiLayout& parent, const Transform& element);
    // The layout of any element, walking up to its root canvas; an element outside any
    // canvas is laid out on a 1920x1080 canvas at scale 1.
    static UiLayout Of(const Transform& element);
    // The element's rectangle in screen pixels from the lower-left corner.
    static Rect ScreenRectOf(const Transform& element);
    // The topmost canvas above or on the element, or nullptr.
    static const Canvas* RootCanvasOf(const Transform& element);
};

} // namespace engine
