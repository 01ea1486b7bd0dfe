#pragma once
// Walks the on-foot character: W and S (or the arrows, or the gamepad's triggers) walk forward
// and back, A and D (or the stick) turn; the character's capsule slides along what it meets. On
// the desktop the mouse (dragged on the view while the character walks) and the gamepad's right
// stick look around: across turns the character, up and down tilts its head.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class FirstPersonWalker : public engine::Component {
public:
    float WalkSpeed = 4.0f;               // metres per second
    float TurnSpeed = 110.0f;             // degrees per second
    float MaxPitch = 75.0f;               // degrees the head tilts up or down at most
    engine::Ref<engine::GameObject> Head; // the character's camera, tilted by the look

    float Pitch() const { return HeadPitch; } // degrees, up positive

protected:
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    float HeadPitch = 0;
};

} // namespace game
