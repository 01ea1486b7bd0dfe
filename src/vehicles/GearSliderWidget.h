#pragma once
// The gear lever's widget: while held, the pointer's height within the widget sets the lever's
// value (top 0 drive, middle neutral, bottom 1 reverse); its "Knob" child shows where it is.

#include "platform/engine/Component.h"

namespace game {

class GearSliderWidget : public engine::Component {
protected:
    void Update() override;
};

} // namespace game
