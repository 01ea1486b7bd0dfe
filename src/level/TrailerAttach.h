#pragma once
// On a trailer truck's rear coupling point: each physics step a short ray backwards looks for a
// trailer's coupling point (a collider tagged "Trailer"); on a hit the trailer is coupled and
// the check switches itself off for the rest of the level.

#include "platform/engine/Component.h"

namespace game {

class TrailerAttach : public engine::Component {
public:
    float RayCastDistance = 0.1f; // metres
    bool IsAttached = false;

protected:
    void FixedUpdate() override;
};

} // namespace game
