#pragma once
// The on-foot start of a level, on the on-foot character: the enter prompt shows while the
// character stands in the truck's entry zone; entering (or the skip, remembered for every later
// level) hands over to the truck's driving controls and chase camera.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class FirstPerson : public engine::Component {
public:
    engine::Ref<engine::GameObject> DrivingCanvas, FPCanvas, DrivingMainCamera;
    engine::Ref<engine::GameObject> InstructionText, EnterText, EnterButton;

    void OnEnterButtonClick();
    void OnSkipButtonClick();

    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

protected:
    void Start() override;
};

} // namespace game
