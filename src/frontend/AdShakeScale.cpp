/*
 * Starts an endlessly looping scale shake whenever the object is enabled.
 */
#include "frontend/AdShakeScale.h"

#include "platform/tween/Tween.h"

namespace game {

void AdShakeScale::OnEnable() {
    engine::Tween::ShakeScale(GetTransform(), 2, 1, 10, 45, true).SetLoops(-1);
}

} // namespace game
