#pragma once
// An axis-aligned rectangle: X, Y is its lower-left corner (y grows upwards, as on the
// canvas and in screen pixels of the UI).

#include "platform/engine/Math.h"

namespace engine {

struct Rect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    constexpr Vector2 Min() const { return {X, Y}; }
    constexpr Vector2 Max() const { return {X + Width, Y + Height}; }
    constexpr Vector2 Size() const { return {Width, Height}; }
    constexpr Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    constexpr bool IsEmpty() const { return !(Width > 0) || !(Height > 0); }
    // Edges count as inside; an empty rectangle contains nothing.
    constexpr bool Contains(Vector2 p) const {
        return !IsEmpty() && p.x >= X && p.x <= X + Width && p.y >= Y && p.y <= Y + Height;
    }
    // Every coordinate multiplied by s (canvas units to screen pixels).
    constexpr Rect Scaled(float s) const { return {X * s, Y * s, Width * s, Height * s}; }
    constexpr bool operator==(const Rect&) const = default;

    // The rectangle spanned by two corners in any order.
    static constexpr Rect FromCorners(Vector2 a, Vector2 b) {
        float x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
        float y0 = a.y < b.y ? a.y : b.y, y1 = a.y < b.y ? b.y : a.y;
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

} // namespace engine
