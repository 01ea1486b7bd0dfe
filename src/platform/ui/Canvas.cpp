/*
 * Derives the canvas's scale and size from the screen on each call, so a new screen size or
 * reference resolution counts at once, and enrols the canvas with the UiSystem while enabled.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
long long NextSerial = 0;
}

Canvas::Canvas() : CreationSerial(NextSerial++) {}

void Canvas::SetScreenSize(int width, int height) {
    Screen = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

float Canvas::ScaleFactor() const {
    float logWidth = std::log2(Screen.x / std::max(1.0f, ReferenceResolution.x));
    float logHeight = std::log2(Screen.y / std::max(1.0f, ReferenceResolution.y));
    float match = Clamp01(MatchWidthOrHeight);
    // Blending the logs gives a geometric mean: at match 0.5, a 1920x2160 screen against 1920x1080
    // has logs 0 and 1, so the scale is 2^0.5, about 1.41, not 1.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::CanvasSize() const {
    float scale = ScaleFactor();
    return {Screen.x / scale, Screen.y / scale};
}

Rect Canvas::SafeArea() const {
    return Insets.Inside(Screen.x, Screen.y).Scaled(1 / ScaleFactor());
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    if (auto* ui = GetWorld().FindService<UiSystem>()) ui->Register(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = GetWorld().FindService<UiSystem>()) ui->Unregister(*this);
}

} // namespace engine
