#pragma once
// The keyboard and gamepad focus: one button at a time among the buttons a player could tap
// right now (inside an active FocusScope, interactable, on screen and not covered by another
// element), moved to the nearest such button in a direction and pressed like a tap.

#include "platform/engine/Ref.h"

#include <vector>

namespace engine {

class Button;
class UiSystem;

enum class FocusDirection { Up, Down, Left, Right };

class UiFocus {
public:
    // Moves the focus to the nearest focusable button that way; with no focused button (or one
    // that can no longer be focused), takes the one nearest the top left. Returns whether a
    // button has the focus afterwards.
    bool Move(const UiSystem& ui, FocusDirection direction);
    // Clicks the focused button if it can still be focused; returns whether it clicked.
    bool Press(const UiSystem& ui);
    // The focused button, or nullptr when none has the focus or it can no longer be focused.
    Button* Focused(const UiSystem& ui) const;
    void Clear() { Current.Reset(); }

    // Every button that could take the focus now, in creation order.
    static std::vector<Button*> Candidates(const UiSystem& ui);
    static bool IsFocusable(const UiSystem& ui, const Button& button);

private:
    Ref<Button> Current;
};

} // namespace engine
