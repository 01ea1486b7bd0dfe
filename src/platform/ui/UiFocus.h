#pragma once
// The keyboard and gamepad focus: one button at a time among the buttons a player could tap
// right now (inside an active FocusScope, interactable, on screen and not covered by another
// element), moved to the nearest such button in a direction and pressed like a tap. Once keys
// are in use, a page that slides in hands the focus to its FirstSelected button.

#include "platform/engine/Ref.h"

#include <vector>

namespace engine {

class Button;
class UiSystem;

enum class FocusDirection { Up, Down, Left, Right };

class UiFocus {
public:
    // Moves the focus to the nearest focusable button that way. With nothing focused it only
    // places the focus: on a focusable FirstSelected of a scope, else on the top-left button.
    // Returns whether a button has the focus afterwards.
    bool Move(const UiSystem& ui, FocusDirection direction);
    // Clicks the focused button and returns true; with nothing focused it places the focus as
    // Move does and clicks nothing. A button whose scope is not armed yet is not clicked.
    bool Press(const UiSystem& ui);
    // Presses the Cancel button of a scope that could be tapped now (the overlay on top) and
    // returns true; false, pressing nothing, when no scope offers one.
    bool Cancel(const UiSystem& ui);
    // The focused button: the one moved to while it can still be focused, else, once keys are
    // in use, a focusable FirstSelected; nullptr otherwise.
    Button* Focused(const UiSystem& ui) const;
    // Forgets the focus and that keys were used (the pointer took over).
    void Clear();

    // Every button that could take the focus now, in creation order.
    static std::vector<Button*> Candidates(const UiSystem& ui);
    static bool IsFocusable(const UiSystem& ui, const Button& button);

private:
    // A focusable FirstSelected of an active scope, else nullptr.
    static Button* PageDefault(const UiSystem& ui);
    // Puts the focus on the page default or the top-left button; false when there is none.
    bool Place(const UiSystem& ui);

    Ref<Button> Current;
    bool KeysUsed = false;
};

} // namespace engine
