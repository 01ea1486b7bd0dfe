/*
 * Looks up the tagged target once at start, then turns towards its current position each frame.
 */
#include "frontend/LookAt.h"

#include "platform/engine/World.h"

namespace game {

void LookAt::Start() {
    target = GetWorld().FindWithTag("LevelEnd");
}

void LookAt::Update() {
    if (engine::GameObject* end = target.Get()) GetTransform().LookAt(end->GetTransform().Position());
}

} // namespace game
