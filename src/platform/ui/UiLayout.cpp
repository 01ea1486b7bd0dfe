/*
 * Computes UI rectangles by resolving anchors, pivots and scales from the root canvas down. Of
 * gathers the transforms from an element up to its root canvas, then runs ForChild along them from
 * the top, each step needing just its parent's finished layout. ScreenRectOf takes that result
 * through CanvasRect and multiplies it by the canvas's scale factor. Nothing is stored between
 * calls.
 */
#include "platform/ui/UiLayout.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace engine {
namespace {

constexpr Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

UiLayout WholeCanvas(Vector2 size) {
    UiLayout layout;
    layout.Local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    layout.Origin = size * 0.5f;
    return layout;
}

} // namespace

Rect UiLayout::CanvasRect() const {
    return Rect::FromCorners(Origin + Mul(Scale, Local.Min()), Origin + Mul(Scale, Local.Max()));
}

UiLayout UiLayout::ForCanvas(const Canvas& canvas) {
    return WholeCanvas(canvas.CanvasSize());
}

UiLayout UiLayout::ForChild(const UiLayout& parent, const Transform& element) {
    const auto* rect = element.GetGameObject().GetComponent<RectTransform>();
    Vector2 anchorMin = rect ? rect->AnchorMin : Vector2{0, 0};
    Vector2 anchorMax = rect ? rect->AnchorMax : Vector2{1, 1};
    Vector2 pivot = rect ? rect->Pivot : Vector2{0.5f, 0.5f};
    Vector2 sizeDelta = rect ? rect->SizeDelta : Vector2{0, 0};

    Vector2 parentSize = parent.Local.Size();
    // The pivot also picks the point between the anchors: in a parent spanning -100 to 100, with
    // anchors 0.25 and 0.75 and pivot 0.5, it is -100 + 200 * 0.5 = 0.
    Vector2 referencePoint =
        parent.Local.Min() + Mul(parentSize, anchorMin + Mul(anchorMax - anchorMin, pivot));
    Vector2 pivotPosition = referencePoint + Vector2{element.LocalPosition.x, element.LocalPosition.y};
    // With equal anchors the parent's share is zero and SizeDelta is the whole size; with anchors
    // 0 and 1 in a parent 200 wide, a delta of -20 gives 180.
    Vector2 size = Mul(parentSize, anchorMax - anchorMin) + sizeDelta;

    UiLayout layout;
    layout.Local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    layout.Origin = parent.Origin + Mul(parent.Scale, pivotPosition);
    layout.Scale = Mul(parent.Scale, {element.LocalScale.x, element.LocalScale.y});
    return layout;
}

const Canvas* UiLayout::RootCanvasOf(const Transform& element) {
    const Canvas* root = nullptr;
    for (const Transform* t = &element; t; t = t->Parent())
        if (const auto* canvas = t->GetGameObject().GetComponent<Canvas>()) root = canvas;
    return root;
}

Rect UiLayout::ScreenRectOf(const Transform& element) {
    const Canvas* canvas = RootCanvasOf(element);
    return Of(element).CanvasRect().Scaled(canvas ? canvas->ScaleFactor() : 1.0f);
}

UiLayout UiLayout::Of(const Transform& element) {
    std::vector<const Transform*> chain; // element first, up to the root canvas or the top
    const Canvas* root = RootCanvasOf(element);
    for (const Transform* t = &element; t; t = t->Parent()) {
        chain.push_back(t);
        if (root && &t->GetGameObject() == &root->GetGameObject()) break;
    }
    UiLayout layout;
    auto top = chain.rbegin();
    if (root) {
        layout = ForCanvas(*root);
        // ForCanvas has already laid out the canvas object, so its own entry is skipped; without a
        // canvas the top object is laid out as a child of the default one.
        ++top;
    } else {
        layout = WholeCanvas({1920, 1080});
    }
    for (auto it = top; it != chain.rend(); ++it)
        layout = ForChild(layout, **it);
    return layout;
}

} // namespace engine
