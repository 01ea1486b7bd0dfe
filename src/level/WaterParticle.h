#pragma once
// On a tyre: shows its splash while the tyre is in water (deep, or a ford's shallow water) and
// hides it when it leaves.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class WaterParticle : public engine::Component {
public:
    engine::Ref<engine::GameObject> TireWater; // the splash effect

    void OnTriggerStay(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
};

} // namespace game
