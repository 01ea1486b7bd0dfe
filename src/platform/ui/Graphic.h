#pragma once
// Something a UI element draws (an image or a text), laid out by its object's RectTransform.
// Its colour is the designer's; the tint is set by a Button's look; a renderer draws
// DrawColor(), the two multiplied. A disabled graphic neither draws nor catches the pointer.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    engine::Color Color{1, 1, 1, 1};
    // Whether pointer hits stop here (whatever its colour, transparent too).
    bool RaycastTarget = true;

    engine::Color Tint() const { return TintColor; }
    void SetTint(engine::Color tint) { TintColor = tint; }
    engine::Color DrawColor() const;

    // nullptr when the object has none (it then fills its parent).
    RectTransform* GetRectTransform() const;
    // The rectangle drawn, in screen pixels from the lower-left corner.
    Rect GetWorldRect() const;

protected:
    Graphic() = default;

private:
    engine::Color TintColor{1, 1, 1, 1};
};

} // namespace engine
