/*
 * Multiplies colour by tint channel by channel, so alpha 0.8 under a 0.5 tint draws at 0.4, and
 * takes the screen rectangle from UiLayout.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace engine {

engine::Color Graphic::DrawColor() const {
    return {Color.r * TintColor.r, Color.g * TintColor.g, Color.b * TintColor.b, Color.a * TintColor.a};
}

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>();
}

Rect Graphic::GetWorldRect() const {
    return UiLayout::ScreenRectOf(GetTransform());
}

} // namespace engine
