/*
 * Flattens the canvas trees into one back-to-front list of graphics, and turns pointer events into
 * presses, slides, clicks and zoom. Drawing and hit testing both go through Collect, so the
 * graphic drawn last is the first one a point finds. A pointer has an entry in Presses from its
 * down until its up or release, recording what it holds and where it is. The pointer numbered
 * Primary also feeds Input. Canvases get the stored screen size and insets when they register and
 * again at each change.
 */
#include "platform/ui/UiSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Depth first, an element's own graphics before its children's, so children lie over their parent
// and later siblings over earlier ones. Both DrawList and Raycast depend on this order.
void Walk(const Transform& element, const UiLayout& layout, const Canvas& canvas,
          std::vector<UiDrawItem>& items) {
    const float scale = canvas.ScaleFactor();
    for (const auto& component : element.GetGameObject().AllComponents()) {
        auto* graphic = dynamic_cast<const Graphic*>(component.get());
        // A disabled graphic leaves out only itself; the element's children are still walked.
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        UiDrawItem item;
        item.Source = graphic;
        item.AsImage = dynamic_cast<const Image*>(graphic);
        item.AsText = dynamic_cast<const Text*>(graphic);
        item.ScreenRect = layout.CanvasRect().Scaled(scale);
        item.DrawColor = graphic->DrawColor();
        item.PixelScale = layout.Scale * scale;
        item.CanvasScale = scale;
        item.CanvasSortOrder = canvas.SortOrder;
        items.push_back(item);
    }
    for (const Transform* child : element.GetChildren()) {
        const GameObject& object = child->GetGameObject();
        // Skipping here drops the whole subtree, so the object's own flag is enough: the walk has
        // already come down through its parents.
        if (!object.ActiveSelf() || object.IsBeingDestroyed()) continue;
        Walk(*child, UiLayout::ForChild(layout, *child), canvas, items);
    }
}

} // namespace

UiSystem& UiSystem::Install(World& world) {
    if (auto* existing = world.FindService<UiSystem>()) return *existing;
    UiSystem& system = world.AddSystem(std::make_unique<UiSystem>());
    // The world owns the system; the service entry only points at it.
    world.Provide<UiSystem>(std::shared_ptr<UiSystem>(&system, [](UiSystem*) {}));
    return system;
}

UiSystem& UiSystem::Current() {
    auto* system = World::Current().FindService<UiSystem>();
    ENGINE_ASSERT(system != nullptr, "no UiSystem in this world: call UiSystem::Install(world) at boot");
    return *system;
}

void UiSystem::SetKeepOut(int index, UiKeepOut area) {
    ENGINE_ASSERT(index >= 0 && index < 64, "keep-out areas are numbered 0 to 63");
    // Grows just far enough. Setting area 3 first leaves 0 to 2 as empty optionals, which KeepOut
    // reports as not set.
    if (KeepOuts.size() <= static_cast<size_t>(index)) KeepOuts.resize(index + 1);
    KeepOuts[index] = area;
}

std::optional<UiKeepOut> UiSystem::KeepOut(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= KeepOuts.size()) return std::nullopt;
    return KeepOuts[index];
}

void UiSystem::SetScreenSize(int width, int height) {
    // At least one pixel each way, as Pinch divides by the shorter side and a window may report 0.
    Screen = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
    for (auto& ref : Canvases)
        if (Canvas* canvas = ref.Get()) canvas->SetScreenSize(width, height);
}

void UiSystem::SetSafeInsets(ScreenInsets insets) {
    Insets = insets;
    for (auto& ref : Canvases)
        if (Canvas* canvas = ref.Get()) canvas->SetSafeInsets(insets);
}

void UiSystem::Register(Canvas& canvas) {
    std::erase_if(Canvases, [](const Ref<Canvas>& ref) { return !ref; });
    // Handed over at registration, so a canvas enabled after the last resize still gets the
    // current values. Registering twice refreshes them but adds no second entry, which would list
    // its graphics twice.
    canvas.SetScreenSize(static_cast<int>(Screen.x), static_cast<int>(Screen.y));
    canvas.SetSafeInsets(Insets);
    if (std::none_of(Canvases.begin(), Canvases.end(),
                     [&](const Ref<Canvas>& ref) { return ref.Get() == &canvas; }))
        Canvases.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase_if(Canvases, [&](const Ref<Canvas>& ref) { return !ref || ref.Get() == &canvas; });
}

// Nested canvases are left out because the walk from their root reaches their elements anyway.
std::vector<Canvas*> UiSystem::ActiveCanvases() const {
    std::vector<Canvas*> active;
    for (const auto& ref : Canvases)
        if (Canvas* canvas = ref.Get(); canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
            active.push_back(canvas);
    // Equal sort orders fall back on the serial, not on the order of registration: canvases with
    // (order, serial) of (0, 7), (5, 3) and (0, 2) come out as (0, 2), (0, 7), (5, 3).
    std::stable_sort(active.begin(), active.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder != b->SortOrder ? a->SortOrder < b->SortOrder : a->Serial() < b->Serial();
    });
    return active;
}

void UiSystem::Collect(std::vector<UiDrawItem>& items) const {
    for (const Canvas* canvas : ActiveCanvases())
        Walk(canvas->GetTransform(), UiLayout::ForCanvas(*canvas), *canvas, items);
}

std::vector<UiDrawItem> UiSystem::DrawList() const {
    std::vector<UiDrawItem> items;
    Collect(items);
    // Filtered here and not in Collect, so a fully transparent graphic isn't drawn but can still
    // be hit by Raycast.
    std::erase_if(items,
                  [](const UiDrawItem& item) { return item.ScreenRect.IsEmpty() || item.DrawColor.a <= 0; });
    return items;
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) const {
    std::vector<UiDrawItem> items;
    Collect(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->Source->RaycastTarget && it->ScreenRect.Contains(screenPoint))
            return const_cast<Graphic*>(it->Source);
    return nullptr;
}

// Only the topmost graphic counts: if nothing above it in the tree takes presses, graphics lying
// behind it are not tried. A label inside a button resolves to the button. A disabled Button or
// PointerEvents counts as absent, and the search goes on upwards.
UiSystem::PressTarget UiSystem::PressTargetAt(Vector2 screenPoint) const {
    Graphic* hit = Raycast(screenPoint);
    if (!hit) return {};
    // The nearest element, from the graphic up, that takes pointer presses.
    for (Transform* t = &hit->GetTransform(); t; t = t->Parent()) {
        GameObject& object = t->GetGameObject();
        Button* button = object.GetComponent<Button>();
        PointerEvents* events = object.GetComponent<PointerEvents>();
        if (button && !button->IsActiveAndEnabled()) button = nullptr;
        if (events && !events->IsActiveAndEnabled()) events = nullptr;
        if (button || events)
            return {Ref<GameObject>(object), Ref<Button>(button), Ref<PointerEvents>(events)};
    }
    return {};
}

std::optional<Vector2> UiSystem::PointerPosition(int pointer) const {
    if (auto it = Presses.find(pointer); it != Presses.end()) return it->second.At;
    if (pointer == MousePointer) return MouseAt;
    return std::nullopt;
}

void UiSystem::PointerMove(Vector2 screenPoint, int pointer) {
    if (pointer == MousePointer) MouseAt = screenPoint;
    auto it = Presses.find(pointer);
    if (it == Presses.end()) {
        // A mouse moving with no button held is the primary pointer while nothing is held.
        if (pointer == MousePointer && Presses.empty()) Input.MoveTo(screenPoint);
        return;
    }
    // Pinch reads the pointer's old position from its entry, so it must run before At is
    // overwritten; FollowSlide reads the new one and comes after.
    Pinch(pointer, screenPoint);
    it->second.At = screenPoint;
    if (pointer == Primary) {
        if (Presses.size() < 2)
            Input.MoveTo(screenPoint);
        else
            Input.JumpTo(screenPoint); // a pinch is no drag
    }
    FollowSlide(pointer, it->second);
}

void UiSystem::PointerDown(Vector2 screenPoint, int pointer) {
    Release(pointer); // a second down without an up: the first press ends without a click
    if (pointer == MousePointer) MouseAt = screenPoint;
    // Primary is assigned only by a down that finds nothing held. When the primary lifts, the role
    // does not pass to a finger still down.
    if (Presses.empty()) {
        Primary = pointer;
        Input.JumpTo(screenPoint);
        Input.SetHeld(true);
    }
    PressTarget target = PressTargetAt(screenPoint);
    // An element held by another pointer is left to it.
    if (PointerEvents* events = target.Events.Get()) {
        // The element decides whether it accepts the pointer, and HeldBy gives the answer.
        // Dropping a refused element keeps this pointer's later release from reaching it.
        events->PointerDown(pointer, screenPoint);
        if (events->HeldBy() != pointer) target.Events = {};
    }
    // With Object empty the press counts as being on nothing, which lets FollowSlide pick up an
    // element later.
    if (!target.Events && !target.ClickTarget) target.Object = {};
    if (Button* button = target.ClickTarget.Get()) button->SetPressed(true);
    Presses[pointer] = {target, screenPoint};
}

void UiSystem::PointerUp(Vector2 screenPoint, int pointer) {
    if (pointer == MousePointer) MouseAt = screenPoint;
    auto it = Presses.find(pointer);
    if (it == Presses.end()) {
        if (pointer == MousePointer && Presses.empty()) Input.MoveTo(screenPoint);
        return;
    }
    if (pointer == Primary) {
        Input.MoveTo(screenPoint);
        Input.SetHeld(false);
    }
    // Copied and erased before any handler runs, so a handler that calls ReleaseAllPointers no
    // longer finds this press.
    PressTarget target = it->second.Target;
    Presses.erase(it);
    LetGo(target, pointer);
    // Looked up after LetGo, whose handlers may have removed the object. The click test compares
    // objects, so press and release may land on different graphics of one button.
    GameObject* pressedObject = target.Object.Get();
    Button* button = target.ClickTarget.Get();
    if (!pressedObject || !button) return;
    // A click needs the release over the element that took the press.
    if (PressTargetAt(screenPoint).Object.Get() == pressedObject) button->Click();
}

bool UiSystem::Tap(Vector2 screenPoint) {
    // Asked before the press, since a click may change what lies under the point.
    bool hit = Raycast(screenPoint) != nullptr;
    PointerMove(screenPoint);
    PointerDown(screenPoint);
    PointerUp(screenPoint);
    return hit;
}

void UiSystem::ReleaseAllPointers() {
    // Starts from the beginning each time, because Release erases the entry and its handlers may
    // change the map.
    while (!Presses.empty())
        Release(Presses.begin()->first);
}

void UiSystem::Release(int pointer) {
    auto it = Presses.find(pointer);
    if (it == Presses.end()) return;
    PressTarget released = it->second.Target;
    Presses.erase(it);
    if (pointer == Primary) Input.SetHeld(false);
    LetGo(released, pointer);
}

void UiSystem::LetGo(const PressTarget& target, int pointer) {
    if (Button* button = target.ClickTarget.Get()) button->SetPressed(false);
    if (PointerEvents* events = target.Events.Get()) events->PointerUp(pointer);
}

// Applies to a pointer holding nothing or holding a HeldOnlyWhileOver element. Sliding from one
// such element to another releases the first and presses the second within the same move.
void UiSystem::FollowSlide(int pointer, Press& press) {
    PointerEvents* held = press.Target.Events.Get();
    if (held && !held->HeldOnlyWhileOver) return;
    if (press.Target.Object && !held) return; // a button keeps its press until the release
    PressTarget under = PressTargetAt(press.At);
    if (held) {
        if (under.Object.Get() == press.Target.Object.Get()) return;
        LetGo(press.Target, pointer); // slid off
        press.Target = {};
    }
    PointerEvents* events = under.Events.Get();
    // Elements with a live button are passed over, so a click has to begin with a down on the
    // button.
    if (!events || under.ClickTarget || !events->HeldOnlyWhileOver) return;
    events->PointerDown(pointer, press.At);
    if (events->HeldBy() == pointer) press.Target = under; // slid on
}

// Works with exactly two held pointers, taking the other one as fixed. On a 1920x1080 screen, a
// distance growing from 300 to 408 pixels gives 108 / 1080 * 20 = 2 notches; moving together gives
// a negative zoom.
void UiSystem::Pinch(int pointer, Vector2 to) {
    if (Presses.size() != 2) return;
    auto other = Presses.begin();
    if (other->first == pointer) ++other;
    const Vector2 from = Presses.at(pointer).At;
    const Vector2 fixed = other->second.At;
    const float before = std::hypot(from.x - fixed.x, from.y - fixed.y);
    const float after = std::hypot(to.x - fixed.x, to.y - fixed.y);
    Input.AddZoom((after - before) / std::min(Screen.x, Screen.y) * PinchNotchesPerScreen);
}

} // namespace engine
