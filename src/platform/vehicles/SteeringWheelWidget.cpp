/*
 * Passes the widget's rectangle and presses to the shared wheel at each update, then shows the
 * wheel's angle as the widget's own rotation.
 */
#include "platform/vehicles/SteeringWheelWidget.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicles/MobileInput.h"

#include <algorithm>

namespace engine {

void SteeringWheelWidget::Update() {
    auto* input = GetWorld().FindService<MobileInput>();
    auto* ui = GetWorld().FindService<UiSystem>();
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    auto* events = GetGameObject().GetComponent<PointerEvents>();
    if (!input || !ui || !rect || !events) return;
    Rect now = rect->GetWorldRect();
    // Compared first, so an unmoved widget doesn't reinitialise the wheel at each update. The
    // radius is half the shorter side: 300 by 200 gives 100.
    if (!(now == Placed)) {
        Placed = now;
        input->Wheel.Reinitialise(now.Center(), std::min(now.Width, now.Height) * 0.5f);
    }
    bool held = events->IsPressed();
    Vector2 pointer = ui->Pointer().Position();
    // The update that begins a press sends the down before its first drag.
    if (held && !WasHeld) input->Wheel.PointerDown(pointer);
    if (held) input->Wheel.PointerDrag(pointer);
    if (!held && WasHeld) input->Wheel.PointerUp();
    WasHeld = held;
    GetTransform().LocalRotation = Quaternion::AngleAxis(-input->Wheel.AngleDegrees(), Vector3::Forward());
}

} // namespace engine
