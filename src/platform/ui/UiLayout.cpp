#include "platform/ui/UiLayout.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include <vector>

namespace engine {
namespace {

constexpr Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The size a page is made for: an element that stretches spans this much of it.
constexpr Vector2 DesignCanvas{1920, 1080};

UiLayout WholeCanvas(Vector2 size) {
    UiLayout layout;
    layout.CanvasSize = size;
    layout.Local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    layout.Origin = size * 0.5f;
    layout.SafeArea = {0, 0, size.x, size.y};
    return layout;
}

// The size the element is made for: its fixed size, or its span of a 1920x1080 page.
Vector2 DesignSize(const RectTransform& rect) {
    return Mul(DesignCanvas, rect.AnchorMax - rect.AnchorMin) + rect.SizeDelta;
}

// How far an element made at this size must shrink to fit the space whole (1: not at all).
float FitScale(Vector2 space, Vector2 design) {
    float scale = 1;
    if (design.x > 0) scale = std::min(scale, std::max(0.0f, space.x) / design.x);
    if (design.y > 0) scale = std::min(scale, std::max(0.0f, space.y) / design.y);
    return scale;
}

// The largest part of free that lies beside the area, judged by how big the element may stay.
Rect Beside(const Rect& free, const Rect& area, Vector2 design) {
    if (area.Max().x <= free.X || area.X >= free.Max().x || area.Max().y <= free.Y || area.Y >= free.Max().y)
        return free;
    const Rect sides[] = {
        {free.X, free.Y, area.X - free.X, free.Height},
        {area.Max().x, free.Y, free.Max().x - area.Max().x, free.Height},
        {free.X, free.Y, free.Width, area.Y - free.Y},
        {free.X, area.Max().y, free.Width, free.Max().y - area.Max().y},
    };
    const Rect* best = nullptr;
    float bestScale = -1, bestArea = -1;
    for (const Rect& side : sides) {
        float scale = FitScale(side.Size(), design);
        float size = std::max(0.0f, side.Width) * std::max(0.0f, side.Height);
        if (scale > bestScale || (scale == bestScale && size > bestArea)) {
            best = &side;
            bestScale = scale;
            bestArea = size;
        }
    }
    return *best;
}

// A rectangle in canvas units seen in the parent's own units.
Rect InParentUnits(const UiLayout& parent, const Rect& onCanvas) {
    Vector2 a = Mul(onCanvas.Min() - parent.Origin, {1 / parent.Scale.x, 1 / parent.Scale.y});
    Vector2 b = Mul(onCanvas.Max() - parent.Origin, {1 / parent.Scale.x, 1 / parent.Scale.y});
    return Rect::FromCorners(a, b);
}

// The part of both rectangles; empty (at the first one's nearest edge) where they do not meet.
Rect Intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
    return {x0, y0, std::max(0.0f, std::min(a.Max().x, b.Max().x) - x0),
            std::max(0.0f, std::min(a.Max().y, b.Max().y) - y0)};
}

// The parent as the element sees it: the part of it inside the safe area (when the element keeps
// to it) and beside the element's keep-out areas, scaled about its centre so that the element
// fits there whole.
UiLayout ClearOfKeepOuts(const UiLayout& parent, const RectTransform& rect) {
    const auto* ui = rect.GetGameObject().GetWorld().FindService<UiSystem>();
    if (!ui || parent.Scale.x == 0 || parent.Scale.y == 0) return parent;
    Vector2 design = DesignSize(rect);
    Rect free = parent.Local;
    if (rect.KeepInSafeArea) free = Intersection(free, InParentUnits(parent, parent.SafeArea));
    for (int index : rect.KeepClearOf) {
        std::optional<UiKeepOut> area = ui->KeepOut(index);
        if (!area) continue;
        free = Beside(free, InParentUnits(parent, area->Within(parent.SafeArea)), design);
    }
    float scale = FitScale(free.Size(), design);
    if (!(scale > 0)) scale = 1; // no room at all: better whole under the area than gone
    UiLayout seen = parent;
    seen.Origin = parent.Origin + Mul(parent.Scale, free.Center());
    seen.Scale = parent.Scale * scale;
    seen.Local = {-free.Width * 0.5f / scale, -free.Height * 0.5f / scale, free.Width / scale,
                  free.Height / scale};
    return seen;
}

} // namespace

Rect UiLayout::CanvasRect() const {
    return Rect::FromCorners(Origin + Mul(Scale, Local.Min()), Origin + Mul(Scale, Local.Max()));
}

UiLayout UiLayout::ForCanvas(const Canvas& canvas) {
    UiLayout layout = WholeCanvas(canvas.CanvasSize());
    layout.SafeArea = canvas.SafeArea();
    return layout;
}

UiLayout UiLayout::ForChild(const UiLayout& parentLayout, const Transform& element) {
    const auto* rect = element.GetGameObject().GetComponent<RectTransform>();
    const UiLayout& parent = rect && (!rect->KeepClearOf.empty() || rect->KeepInSafeArea)
                                 ? ClearOfKeepOuts(parentLayout, *rect)
                                 : parentLayout;
    Vector2 anchorMin = rect ? rect->AnchorMin : Vector2{0, 0};
    Vector2 anchorMax = rect ? rect->AnchorMax : Vector2{1, 1};
    Vector2 pivot = rect ? rect->Pivot : Vector2{0.5f, 0.5f};
    Vector2 sizeDelta = rect ? rect->SizeDelta : Vector2{0, 0};

    Vector2 parentSize = parent.Local.Size();
    Vector2 referencePoint =
        parent.Local.Min() + Mul(parentSize, anchorMin + Mul(anchorMax - anchorMin, pivot));
    Vector2 pivotPosition = referencePoint + Vector2{element.LocalPosition.x, element.LocalPosition.y};
    Vector2 size = Mul(parentSize, anchorMax - anchorMin) + sizeDelta;

    UiLayout layout;
    layout.Local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    layout.Origin = parent.Origin + Mul(parent.Scale, pivotPosition);
    layout.Scale = Mul(parent.Scale, {element.LocalScale.x, element.LocalScale.y});
    layout.CanvasSize = parent.CanvasSize;
    layout.SafeArea = parent.SafeArea;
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
