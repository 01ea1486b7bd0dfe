/*
 * Awake starts a looping 1.5-second shake along x, and nothing here stops it.
 */
#include "frontend/ObjectShake.h"

#include "platform/tween/Tween.h"

namespace game {

void ObjectShake::Awake() {
    engine::Tween::ShakePosition(GetTransform(), 1.5f, engine::Vector3{20, 0, 0}, 10, 0, true)
        .SetEase(engine::Ease::InCubic)
        .SetLoops(-1);
}

} // namespace game
