/*
 * Keeps the element's offset in the transform's LocalPosition and leaves the rectangle arithmetic
 * to UiLayout, asked afresh on each call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/Transform.h"
#include "platform/ui/UiLayout.h"

namespace engine {

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3& local = GetTransform().LocalPosition;
    return {local.x, local.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // By reference, so the writes reach the transform; z keeps its value.
    Vector3& local = GetTransform().LocalPosition;
    local.x = position.x;
    local.y = position.y;
}

void RectTransform::Stretch() {
    // Anchors at the parent's corners already span its full size, so a zero size delta adds
    // nothing to it.
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    SizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

Rect RectTransform::GetRect() const {
    return UiLayout::Of(GetTransform()).Local;
}

Rect RectTransform::GetCanvasRect() const {
    return UiLayout::Of(GetTransform()).CanvasRect();
}

Rect RectTransform::GetWorldRect() const {
    return UiLayout::ScreenRectOf(GetTransform());
}

const Canvas* RectTransform::GetCanvas() const {
    return UiLayout::RootCanvasOf(GetTransform());
}

} // namespace engine
