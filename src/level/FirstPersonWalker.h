#pragma once
// Walks the on-foot character: W and S (or the arrows, or the gamepad's triggers) walk forward
// and back, A and D (or the stick) turn; the character's capsule slides along what it meets.

#include "platform/engine/Component.h"

namespace game {

class FirstPersonWalker : public engine::Component {
public:
    float WalkSpeed = 4.0f;   // metres per second
    float TurnSpeed = 110.0f; // degrees per second

protected:
    void FixedUpdate() override;
};

} // namespace game
