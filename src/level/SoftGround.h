#pragma once
// On a mud patch or a ford: every body that drives through it loses speed over the ground, as if
// its wheels sank in. The zone's trigger reports each collider inside; each body is slowed once
// a physics step.

#include "platform/engine/Component.h"

#include <vector>

namespace engine {
class Rigidbody;
}

namespace game {

class SoftGround : public engine::Component {
public:
    float Drag = 0.4f; // share of a body's speed along the ground lost per second inside

    void FixedUpdate() override;
    void OnTriggerStay(engine::GameObject& other) override;

private:
    std::vector<const engine::Rigidbody*> Slowed; // bodies already slowed since the last step
};

} // namespace game
