#pragma once
// Keeps the object turned towards the level's end point (the object tagged "LevelEnd"); without
// one it does not turn.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class LookAt : public engine::Component {
public:
    engine::Ref<engine::GameObject> target; // found on the first frame

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
