#pragma once
// An endless sideways shake of the object, started when it is created, on game time.

#include "platform/engine/Component.h"

namespace game {

class ObjectShake : public engine::Component {
protected:
    void Awake() override;
};

} // namespace game
