#pragma once
// On the chase camera: each time the camera is switched on it follows the active truck.

#include "platform/engine/Component.h"

namespace game {

class ChaseCameraFollow : public engine::Component {
protected:
    void OnEnable() override;
};

} // namespace game
