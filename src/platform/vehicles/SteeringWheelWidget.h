#pragma once
// The on-screen steering wheel's widget: keeps the MobileInput's wheel on its rectangle (and
// re-initialises it when the rectangle moved, as after a change of side), and feeds it the
// pointer while the widget is held. Turns its own Image with the wheel's angle.

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class SteeringWheelWidget : public Component {
protected:
    void Update() override;

private:
    Rect Placed;
    bool WasHeld = false;
};

} // namespace engine
