#pragma once
// Marks a canvas (or any UI subtree) whose buttons the keyboard and gamepad may focus and press,
// as desktop players expect of a menu, and the button that closes it from the keys. Screens
// without one keep the keys for driving.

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
};

} // namespace engine
