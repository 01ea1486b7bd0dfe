#pragma once
// Marks a canvas (or any UI subtree) whose buttons the keyboard and gamepad may focus and press,
// as desktop players expect of a menu, and the button that closes it from the keys. Screens
// without one keep the keys for driving. A scope that opens in the middle of play can refuse
// presses for a moment, so that a key meant for the truck (Space brakes) does not press the
// button the panel opened with.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {

class Button;

class FocusScope : public Component {
public:
    // The button the focus goes to when keys are used and nothing focusable has the focus: the
    // main action of a page. Optional; without one the first key picks the top-left button.
    Ref<Button> FirstSelected;
    // The button Escape or the pad's B presses while it could be tapped: the close of an
    // overlay or a full-screen ad. Optional; pages have none, so the keys never leave a page.
    Ref<Button> Cancel;
    // Real seconds the scope must have been open before a key presses one of its buttons; the
    // focus moves at once. 0: at once (the menu, where no key drives).
    float ArmSeconds = 0;

    // Whether a key may press a button of this scope now.
    bool Armed() const { return ArmSeconds <= 0 || (OpenFrames > 0 && OpenSeconds >= ArmSeconds); }

protected:
    void OnEnable() override { OpenSeconds = 0, OpenFrames = 0; }
    void Update() override;

private:
    float OpenSeconds = 0;
    long OpenFrames = 0; // frames since it opened: an armed scope is never armed on the first
};

} // namespace engine
