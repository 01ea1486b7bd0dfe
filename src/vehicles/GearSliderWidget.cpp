/*
 * Each frame passes the height of the holding pointer to the shared gear lever, then places the
 * knob from the lever's value, so the knob also follows values set elsewhere.
 */
#include "vehicles/GearSliderWidget.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/MobileInput.h"

#include <optional>

namespace game {

using namespace engine;

void GearSliderWidget::Update() {
    auto* input = GetWorld().FindService<MobileInput>();
    auto* ui = GetWorld().FindService<UiSystem>();
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    auto* events = GetGameObject().GetComponent<PointerEvents>();
    if (!input || !ui || !rect || !events) return;
    Rect area = rect->GetWorldRect();
    std::optional<Vector2> finger = ui->PointerPosition(events->HeldBy());
    if (events->IsPressed() && finger && area.Height > 0)
        input->Gear.SetValue(1.0f - (finger->y - area.Y) / area.Height);
    // The knob travels 80% of the widget's height: at 300 high it sits at +120 for value 0 and
    // -120 for value 1.
    if (Transform* knob = GetTransform().Find("Knob"))
        knob->LocalPosition.y = rect->SizeDelta.y * (0.5f - input->Gear.Value()) * 0.8f;
}

} // namespace game
