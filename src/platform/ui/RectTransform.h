#pragma once
// The layout of a UI element inside its parent, in canvas units: anchors (fractions of the
// parent's rectangle), pivot (fraction of its own), size delta (its size beyond the anchors'
// span) and the anchored position (its pivot's offset from the anchors' reference point).
// The anchored position is the object's Transform::LocalPosition x and y, so moving or
// tweening the transform moves the element; LocalScale scales it about its pivot.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

#include <vector>

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 SizeDelta{100, 100};
    // The UiSystem's keep-out areas (banner slots) this element stays out of: it is laid out in
    // the largest part of its parent beside them, scaled down when a 1920x1080 page (or its own
    // fixed size) would not fit there whole. Empty: laid out in the whole parent.
    std::vector<int> KeepClearOf;
    // Laid out in the part of its parent inside the screen's safe area (clear of a notch, rounded
    // corners and a home bar), scaled down like a page beside a banner when it does not fit.
    bool KeepInSafeArea = false;

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Fills the parent exactly: anchors at its corners, no size delta, no offset.
    void Stretch();

    // The rectangle in its own units, relative to the pivot (unscaled).
    Rect GetRect() const;
    // The rectangle in canvas units from the canvas's lower-left corner, after every scale.
    Rect GetCanvasRect() const;
    // The rectangle in screen pixels from the screen's lower-left corner.
    Rect GetWorldRect() const;
    // The root canvas this element lays out on, or nullptr outside any canvas.
    const Canvas* GetCanvas() const;
};

} // namespace engine
