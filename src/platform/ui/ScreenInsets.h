#pragma once
// The edges of a screen that a phone's notch, rounded corners or home bar cover: how far in
// from each edge the part of the screen that shows everything whole begins, in screen pixels.

#include "platform/ui/Rect.h"

#include <algorithm>

namespace engine {

struct ScreenInsets {
    float Left = 0, Right = 0, Bottom = 0, Top = 0;

    constexpr bool operator==(const ScreenInsets&) const = default;

    // The part of a screen of this size inside the insets; a negative inset counts as 0, and
    // insets that meet leave an empty rectangle.
    Rect Inside(float width, float height) const {
        float x0 = std::max(0.0f, Left), y0 = std::max(0.0f, Bottom);
        float x1 = std::max(x0, width - std::max(0.0f, Right));
        float y1 = std::max(y0, height - std::max(0.0f, Top));
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

} // namespace engine
