/*
 * Chooses the button the keys act on and clicks it, testing afresh on each call which buttons can
 * be focused. Move and Press start from Focused, which gives the remembered button while it is
 * usable, else the page default once keys are in use. When that gives nothing, Place picks a
 * starting button and the call ends there. Cancel bypasses the focus and looks through the scopes
 * instead.
 */
#include "platform/ui/UiFocus.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// The nearest enabled scope over the object, or nullptr.
const FocusScope* ScopeOf(const GameObject& object) {
    // A disabled scope is passed over, so an enabled one further up still governs the object.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* scope = t->GetGameObject().GetComponent<FocusScope>(); scope && scope->IsEnabled())
            return scope;
    return nullptr;
}

Rect ScreenRectOf(const Button& button) {
    const auto* rect = button.GetGameObject().GetComponent<RectTransform>();
    // Without a RectTransform the rectangle is empty, which IsFocusable turns down.
    return rect ? rect->GetWorldRect() : Rect{};
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

// How far `to` lies from `from` in the direction, with sideways offset weighing double; negative
// when it does not lie that way at all.
float Score(Vector2 from, Vector2 to, FocusDirection direction) {
    Vector2 d = to - from;
    float along = 0, across = 0;
    switch (direction) {
    case FocusDirection::Up:
        along = d.y, across = d.x;
        break;
    case FocusDirection::Down:
        along = -d.y, across = d.x;
        break;
    case FocusDirection::Right:
        along = d.x, across = d.y;
        break;
    case FocusDirection::Left:
        along = -d.x, across = d.y;
        break;
    }
    // Centres a pixel or less apart along the direction do not count, so Up and Down skip buttons
    // level with the current one.
    if (along <= 1) return -1;
    // A button 100 up and 30 aside scores 160 and loses to one 150 straight up, which scores 150.
    return along + 2 * std::abs(across);
}

// Top left first: the highest row, then the leftmost in it.
Button* FirstOf(const std::vector<Button*>& candidates) {
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* button : candidates) {
        Vector2 c = ScreenRectOf(*button).Center();
        // The lowest score wins, and a pixel of height weighs as much as four of width: centres
        // (100, 500) and (100, 600) score -1900 and -2300, so the upper one is taken.
        float score = -c.y * 4 + c.x;
        if (score < bestScore) bestScore = score, best = button;
    }
    return best;
}

} // namespace

bool UiFocus::IsFocusable(const UiSystem& ui, const Button& button) {
    if (!button.IsActiveAndEnabled() || !button.IsInteractable()) return false;
    if (!ScopeOf(button.GetGameObject())) return false;
    Rect rect = ScreenRectOf(button);
    if (rect.IsEmpty() || !Overlaps(rect, Rect{0, 0, ui.ScreenSize().x, ui.ScreenSize().y})) return false;
    // Covered by an overlay or a notification: a tap there would not reach it either.
    const Graphic* hit = ui.Raycast(rect.Center());
    // Only the centre is tested: a button covered just at its edge stays focusable, while one
    // whose centre gives no hit does not.
    return hit && hit->GetGameObject().GetTransform().IsChildOf(button.GetTransform());
}

std::vector<Button*> UiFocus::Candidates(const UiSystem& ui) {
    std::vector<Button*> found;
    if (!World::HasCurrent()) return found;
    for (Button* button : World::Current().FindObjectsOfType<Button>())
        if (IsFocusable(ui, *button)) found.push_back(button);
    return found;
}

Button* UiFocus::PageDefault(const UiSystem& ui) {
    if (!World::HasCurrent()) return nullptr;
    for (FocusScope* scope : World::Current().FindObjectsOfType<FocusScope>())
        if (Button* button = scope->FirstSelected.Get();
            button && scope->IsEnabled() && IsFocusable(ui, *button))
            return button;
    return nullptr;
}

Button* UiFocus::Focused(const UiSystem& ui) const {
    // Current is kept while its button is unusable, so the focus can return to it later unless
    // Move or Press has stored another.
    if (Button* button = Current.Get(); button && IsFocusable(ui, *button)) return button;
    return KeysUsed ? PageDefault(ui) : nullptr;
}

void UiFocus::Clear() {
    Current.Reset();
    KeysUsed = false;
}

bool UiFocus::Place(const UiSystem& ui) {
    KeysUsed = true;
    Button* button = PageDefault(ui);
    // With no candidates this leaves Current empty, but KeysUsed stays set, so a page default that
    // appears later gets the focus.
    Current = button ? button : FirstOf(Candidates(ui));
    return Current.Get() != nullptr;
}

bool UiFocus::Move(const UiSystem& ui, FocusDirection direction) {
    Button* from = Focused(ui);
    if (!from) return Place(ui);
    // Focused may have answered with a page default that was never stored; storing it keeps the
    // focus there even if no button lies that way.
    Current = from;
    std::vector<Button*> candidates = Candidates(ui);
    Vector2 origin = ScreenRectOf(*from).Center();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* button : candidates) {
        if (button == from) continue;
        float score = Score(origin, ScreenRectOf(*button).Center(), direction);
        if (score >= 0 && score < bestScore) bestScore = score, best = button;
    }
    if (best) Current = best;
    return true;
}

bool UiFocus::Cancel(const UiSystem& ui) {
    if (!World::HasCurrent()) return false;
    for (FocusScope* scope : World::Current().FindObjectsOfType<FocusScope>())
        if (Button* button = scope->Cancel.Get();
            button && scope->IsEnabled() && scope->Armed() && IsFocusable(ui, *button)) {
            // Set before the click, so a listener that calls Clear has the last word.
            KeysUsed = true;
            return button->Click();
        }
    return false;
}

bool UiFocus::Press(const UiSystem& ui) {
    Button* button = Focused(ui);
    if (!button) {
        Place(ui);
        return false;
    }
    // Stored before the arming check, so a refused press still settles the focus on this button.
    Current = button;
    // A panel that has only just opened takes no press: the key was meant for what was before it.
    if (const FocusScope* scope = ScopeOf(button->GetGameObject()); scope && !scope->Armed()) return false;
    // IsFocusable does not ask TakesPresses, so a focused button can still refuse the click and
    // make this false.
    return button->Click();
}

} // namespace engine
