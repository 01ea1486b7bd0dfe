#pragma once
// On a scene object that the cargo must not touch: the first hit by an object tagged "Cargo"
// stops the countdown and fails the level three seconds of game time later.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <string>

namespace game {

class LevelFail : public engine::Component {
public:
    engine::Ref<engine::GameObject> PlayPanel; // the driving HUD, hidden at the hit
    bool IsAdShow = false;                     // this object has started its failure
    std::string Reason = "The cargo fell off"; // what the failure panel says

    void OnCollisionEnter(engine::GameObject& other) override;

private:
    engine::Sequence Wait();
};

} // namespace game
