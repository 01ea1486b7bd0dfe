/*
 * Eases a stored openness toward 0 or 1 each frame and turns the child by that fraction of the
 * full angle.
 */
#include "level/SceneAnimator.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace game {

bool SceneAnimator::GetBool(const std::string& name) const {
    auto it = Parameters.find(name);
    return it != Parameters.end() && it->second;
}

void SceneAnimator::Update() {
    float target = GetBool("GateOpen") ? 1.0f : 0.0f;
    if (Open == target) return;
    // The floor of 0.01 keeps a zero Seconds from dividing by zero.
    float step = engine::Time::DeltaTime() / std::max(Seconds, 0.01f);
    // Clamping at the target lets the equality test above end the work.
    Open = target > Open ? std::min(target, Open + step) : std::max(target, Open - step);
    if (engine::Transform* door = GetTransform().Find("Door"))
        door->LocalRotation = engine::Quaternion::AngleAxis(OpenAngle * Open, engine::Vector3::Up());
}

} // namespace game
