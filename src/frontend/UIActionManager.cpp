/*
 * Enabling the object starts the one effect its actionType names: shakes and the punch begin at
 * once as looping tweens, while blinking and the logo punch run through timed calls. Disabling
 * kills the tweens on this object's own transform. DoScale and ResetScale stand apart from that
 * choice and act on the parent.
 */
#include "frontend/UIActionManager.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace game {
namespace {
// One toggle per interval, so a full on and off cycle takes 0.4 s fast and 1 s slow.
constexpr float FastBlinkSeconds = 0.2f;
constexpr float SlowBlinkSeconds = 0.5f;
constexpr float LogoDelaySeconds = 1;
const engine::Vector3 PunchOffset{10, 0, 0};
const engine::Vector3 LogoPunch{20, 20, 20};
} // namespace

void UIActionManager::OnEnable() {
    switch (actionType) {
    case ActionType::DONOTHING:
        break;
    case ActionType::ShakeScale:
        ShakeScale();
        break;
    case ActionType::ShakePosition:
        ShakePosition();
        break;
    case ActionType::PUNCH:
        Punch();
        break;
    case ActionType::BLINKEYEFAST:
        InvokeRepeating("BlinkEye", FastBlinkSeconds, FastBlinkSeconds, [this] { BlinkEye(); });
        break;
    case ActionType::BLINKEYESLOW:
        InvokeRepeating("BlinkEye", SlowBlinkSeconds, SlowBlinkSeconds, [this] { BlinkEye(); });
        break;
    case ActionType::PUNCHLOGO:
        // The image is hidden until PunchLogo switches it on after the delay, so the logo appears
        // together with its punch.
        if (engine::Image* image = OwnImage()) image->SetEnabled(false);
        Invoke("PunchLogo", LogoDelaySeconds, [this] { PunchLogo(); });
        break;
    }
}

void UIActionManager::OnDisable() {
    engine::Tween::Kill(GetTransform());
}

engine::Image* UIActionManager::OwnImage() const {
    return GetGameObject().GetComponent<engine::Image>();
}

void UIActionManager::ShakeScale() {
    engine::Tween::ShakeScale(GetTransform(), Duration, Strength, Vibrato, Randomness, true)
        .SetLoops(-1)
        .SetUpdate(true);
}

void UIActionManager::ShakePosition() {
    engine::Tween::ShakePosition(GetTransform(), Duration, Strength, Vibrato, Randomness, true)
        .SetLoops(-1)
        .SetUpdate(true);
}

void UIActionManager::Punch() {
    engine::Tween::PunchPosition(GetTransform(), PunchOffset, PDuration, PVibrato, PElasticity)
        .SetLoops(-1)
        .SetUpdate(true);
}

void UIActionManager::BlinkEye() {
    if (engine::Image* image = OwnImage()) image->SetEnabled(!image->IsEnabled());
}

void UIActionManager::PunchLogo() {
    if (engine::Image* image = OwnImage()) image->SetEnabled(true);
    engine::Tween::PunchScale(GetTransform(), LogoPunch, 0.2f, 1, 1);
}

void UIActionManager::DoScale() {
    engine::Transform* parent = GetTransform().Parent();
    if (!parent) return;
    // The swell takes 0.1 s and is over before the reset at 0.2 s; a tween still running then
    // would overwrite the reset.
    engine::Tween::Scale(*parent, 1.01f, 0.1f);
    Invoke("ResetScale", 0.2f, [this] { ResetScale(); });
}

void UIActionManager::ResetScale() {
    // The parent is looked up again, as it may have changed during the delay. The reset goes to a
    // scale of exactly 1, so the parent is expected to rest there.
    if (engine::Transform* parent = GetTransform().Parent()) parent->LocalScale = engine::Vector3::One();
}

void UIActionManager::DoNothing() {
    engine::Tween::Scale(GetTransform(), GetTransform().LocalScale, 1);
}

} // namespace game
