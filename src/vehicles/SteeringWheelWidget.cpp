#include "vehicles/SteeringWheelWidget.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/MobileInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace game {

using namespace engine;

void SteeringWheelWidget::Update() {
    auto* input = GetWorld().FindService<MobileInput>();
    auto* ui = GetWorld().FindService<UiSystem>();
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    auto* events = GetGameObject().GetComponent<PointerEvents>();
    if (!input || !ui || !rect || !events) return;
    Rect now = rect->GetWorldRect();
    if (!(now == Placed)) {
        Placed = now;
        input->Wheel.Reinitialise(now.Center(), std::min(now.Width, now.Height) * 0.5f);
    }
    // The finger that took the wheel turns it; others on it meanwhile do not.
    std::optional<Vector2> finger = ui->PointerPosition(events->HeldBy());
    bool held = events->IsPressed() && finger.has_value();
    // From where the finger took the wheel: a finger that pressed and moved within one frame
    // still turns it.
    if (held && !WasHeld) input->Wheel.PointerDown(events->HeldFrom());
    if (held) input->Wheel.PointerDrag(*finger);
    if (!held && WasHeld) input->Wheel.PointerUp();
    WasHeld = held;
    GetTransform().LocalRotation = Quaternion::AngleAxis(-input->Wheel.AngleDegrees(), Vector3::Forward());
    if (!MarkLookedFor) {
        MarkLookedFor = true;
        if (Transform* mark = GetTransform().Find(MarkName))
            Mark = mark->GetGameObject().GetComponent<RectTransform>();
    }
    // Clockwise on screen for a turn to the right.
    const float turn = input->Wheel.AngleDegrees() * 3.14159265f / 180.0f;
    if (RectTransform* mark = Mark.Get())
        mark->SetAnchoredPosition({std::sin(turn) * MarkRadius, std::cos(turn) * MarkRadius});
}

} // namespace game
