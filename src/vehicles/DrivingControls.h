#pragma once
// The on-screen driving controls on a canvas, connected to the world's MobileInput: the
// accelerator "Gas", "Brake", the arrows "LeftButton" and "RightButton" (held), the wheel
// "Steering" (dragged), the lever "Gear" (dragged up and down) and the dashboard buttons
// "StartEngineButton", "LeftIndicatorButton", "RightIndicatorButton" and "HazardButton".
// As a component on their root it shows the arrows or the wheel for the input mode.
// Placed on the left by default; the game's layout code moves them.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace game {

class DrivingControls : public engine::Component {
public:
    static DrivingControls& Build(engine::World& world, engine::Transform& canvas);

    engine::Ref<engine::GameObject> Steering, LeftButton, RightButton;

protected:
    void Update() override;
};

} // namespace game
