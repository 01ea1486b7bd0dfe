#pragma once
// The on-screen steering wheel's widget: keeps the MobileInput's wheel on its rectangle (and
// re-initialises it when the rectangle moved, as after a change of side), and feeds it the
// pointer while the widget is held. Turns its own transform with the wheel's angle, and, since
// the UI draws no rotation, moves the mark on its rim (the child named MarkName) round with it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Rect.h"

namespace engine {
class RectTransform;
} // namespace engine

namespace game {

class SteeringWheelWidget : public engine::Component {
public:
    static constexpr const char* MarkName = "WheelMark";
    static constexpr float MarkRadius = 175; // canvas units from the wheel's centre

protected:
    void Update() override;

private:
    engine::Rect Placed;
    bool WasHeld = false;
    engine::Ref<engine::RectTransform> Mark;
    bool MarkLookedFor = false;
};

} // namespace game
