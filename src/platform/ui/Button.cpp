#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/replay/DrivingRecorder.h"
#include "platform/ui/Image.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
    Interactable = interactable;
    if (!Interactable) Pressed = false;
    ApplyLook();
}

bool Button::Click() {
    if (!IsActiveAndEnabled() || !Interactable) return false;
    DrivingRecorder* recorder = DrivingRecorder::Find(GetWorld());
    if (recorder) recorder->Pressed(GetGameObject().Name);
    OnClick.Invoke();
    if (recorder) recorder->PressEnded();
    return true;
}

void Button::SetPressed(bool pressed) {
    Pressed = pressed && Interactable;
    ApplyLook();
}

void Button::ApplyLook() {
    if (GameObject* mark = DisabledMark.Get(); mark && mark->ActiveSelf() == Interactable)
        mark->SetActive(!Interactable);
    Graphic* target = Target();
    if (!target) return;
    target->SetTint(!Interactable ? Colors.Disabled : (Pressed ? Colors.Pressed : Colors.Normal));
}

void Button::OnDisable() {
    Pressed = false;
    ApplyLook();
}

Graphic* Button::Target() const {
    if (Graphic* target = TargetGraphic.Get()) return target;
    return GetGameObject().GetComponent<Image>();
}

} // namespace engine
