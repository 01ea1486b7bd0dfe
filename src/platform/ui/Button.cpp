/*
 * Runs a button's clicks and keeps its look in step with its state. The setters and OnDisable
 * change the flags, then call ApplyLook, which derives the tint and the disabled mark from them.
 */
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/ClickWatch.h"
#include "platform/ui/Image.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
    Interactable = interactable;
    if (!Interactable) Pressed = false;
    ApplyLook();
}

bool Button::Click() {
    if (!IsActiveAndEnabled() || !Interactable || !IsReady()) return false;
    const ClickWatch* watch = GetWorld().FindService<ClickWatch>();
    if (watch) watch->Clicked(GetGameObject().Name);
    OnClick.Invoke();
    // Only the local pointer is used after the handlers have run.
    if (watch) watch->ClickEnded();
    return true;
}

void Button::SetPressed(bool pressed) {
    Pressed = pressed && Interactable;
    ApplyLook();
}

void Button::ApplyLook() {
    // Equal values mean the mark is in the wrong state, so SetActive runs only on a change.
    if (GameObject* mark = DisabledMark.Get(); mark && mark->ActiveSelf() == Interactable)
        mark->SetActive(!Interactable);
    Graphic* target = Target();
    if (!target) return;
    target->SetTint(!Interactable ? Colors.Disabled : (Pressed ? Colors.Pressed : Colors.Normal));
}

void Button::OnDisable() {
    // Otherwise a button disabled mid-press would return looking pressed.
    Pressed = false;
    ApplyLook();
}

Graphic* Button::Target() const {
    if (Graphic* target = TargetGraphic.Get()) return target;
    return GetGameObject().GetComponent<Image>();
}

} // namespace engine
