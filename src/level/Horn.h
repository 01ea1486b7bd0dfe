#pragma once
// On the horn button: its audio source sounds while the button is held.

#include "platform/engine/Component.h"

namespace game {

class Horn : public engine::Component {
public:
    void OnPointerDown();
    void OnPointerUp();

protected:
    void Awake() override;
};

} // namespace game
