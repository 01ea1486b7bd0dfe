/*
 * Starts tweens and finds them again to stop them. A starter function builds a TweenState with
 * NewTween, then StartValueTween or StartPathTween gives it Begin and Apply and adds it to the
 * current TweenSystem. Begin stores the start value in memory shared with Apply, so it has to run
 * before Apply, which turns eased progress into a value and sets it. Kill and IsTweening search by
 * the address stored as TargetKey, so the key chosen at the start decides which calls reach a
 * tween.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/tween/ShakePath.h"
#include "platform/tween/TweenState.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"

#include <memory>

namespace engine {
namespace {

// The watches flag is separate from the token because an empty weak_ptr reads as expired, just
// like one whose target has been destroyed. A tween without a target needs the flag to tell the
// two apart.
std::shared_ptr<TweenState> NewTween(const void* key, std::weak_ptr<const void> token, bool watches,
                                     float seconds, Ease defaultEase) {
    auto tween = std::make_shared<TweenState>();
    tween->TargetKey = key;
    tween->TargetToken = std::move(token);
    tween->WatchesTarget = watches;
    tween->Duration = seconds;
    tween->Curve = Easing(defaultEase);
    return tween;
}

// The key is the transform's address, while the life token comes from its game object.
std::shared_ptr<TweenState> NewTween(Transform& target, float seconds, Ease defaultEase) {
    return NewTween(&target, target.GetGameObject().LifeToken(), true, seconds, defaultEase);
}

// From the value read at start to end; incremental loops add the whole change again.
template <class T>
TweenHandle StartValueTween(std::shared_ptr<TweenState> tween, std::function<T()> get,
                            std::function<void(T)> set, T end) {
    // Both closures hold this pointer, so what Begin stores is what Apply reads, even if the
    // std::function objects are copied.
    auto from = std::make_shared<T>();
    tween->Begin = [from, get] { *from = get(); };
    // From 10 to 30, with eased = 0.5 and increments = 2, the value set is 10 + 20 * 2.5 = 60. An
    // eased value above 1 overshoots the end, as the back and elastic curves need.
    tween->Apply = [from, set = std::move(set), end](float eased, float increments) {
        set(*from + (end - *from) * (eased + increments));
    };
    return TweenSystem::Current().Add(std::move(tween));
}

// Begin reads the start value and makes the path together, so a random shake is drawn when the
// tween begins, not when the caller asks for it. The offsets are added to that start value, not to
// the target's present one, so they don't pile up from step to step.
TweenHandle StartPathTween(std::shared_ptr<TweenState> tween, std::function<Vector3()> get,
                           std::function<void(Vector3)> set, std::function<ShakePath()> makePath) {
    struct Run {
        Vector3 From;
        ShakePath Path;
    };
    auto run = std::make_shared<Run>();
    tween->Begin = [run, get, makePath = std::move(makePath)] {
        run->From = get();
        run->Path = makePath();
    };
    // The increments are ignored: a path ends at rest, so there is no change to add per loop.
    // ShakePath::At clamps its input, so an ease that leaves 0..1 is held at the ends of the path.
    tween->Apply = [run, set = std::move(set)](float eased, float) { set(run->From + run->Path.At(eased)); };
    return TweenSystem::Current().Add(std::move(tween));
}

// The closures made here and below refer to the Transform itself, not to the parameter, so they
// stay valid after this call, but just as long as the Transform lives. The token passed to
// NewTween is what lets the tween notice its end.
std::function<Vector3()> LocalPositionOf(Transform& t) {
    return [&t] { return t.LocalPosition; };
}
std::function<void(Vector3)> SetLocalPositionOf(Transform& t) {
    return [&t](Vector3 v) { t.LocalPosition = v; };
}
std::function<Vector3()> LocalScaleOf(Transform& t) {
    return [&t] { return t.LocalScale; };
}
std::function<void(Vector3)> SetLocalScaleOf(Transform& t) {
    return [&t](Vector3 v) { t.LocalScale = v; };
}

std::function<ShakePath()> ShakeMaker(Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    // Drawn from the world's generator when the shake starts, so a replay shakes the same.
    return [=] { return ShakePath::Shake(strength, vibrato, randomness, fadeOut, Random::Global()); };
}

std::function<ShakePath()> PunchMaker(Vector3 punch, int vibrato, float elasticity) {
    return [=] { return ShakePath::Punch(punch, vibrato, elasticity); };
}

} // namespace

// Writes all three axes at each step, so another tween on the same local position competes with
// it, and the last one applied wins.
TweenHandle Tween::MoveLocal(Transform& target, Vector3 localPosition, float seconds) {
    return StartValueTween<Vector3>(NewTween(target, seconds, Ease::OutQuad), LocalPositionOf(target),
                                    SetLocalPositionOf(target), localPosition);
}

// The setter touches one component, so this can run beside MoveLocalY on the same transform.
TweenHandle Tween::MoveLocalX(Transform& target, float localX, float seconds) {
    Transform* t = &target;
    return StartValueTween<float>(
        NewTween(target, seconds, Ease::OutQuad), [t] { return t->LocalPosition.x; },
        [t](float x) { t->LocalPosition.x = x; }, localX);
}

TweenHandle Tween::MoveLocalY(Transform& target, float localY, float seconds) {
    Transform* t = &target;
    return StartValueTween<float>(
        NewTween(target, seconds, Ease::OutQuad), [t] { return t->LocalPosition.y; },
        [t](float y) { t->LocalPosition.y = y; }, localY);
}

// Start and end are both world positions, read with Position and written with SetPosition, so the
// parent's placement need not be worked into worldPosition.
TweenHandle Tween::Move(Transform& target, Vector3 worldPosition, float seconds) {
    Transform* t = &target;
    return StartValueTween<Vector3>(
        NewTween(target, seconds, Ease::OutQuad), [t] { return t->Position(); },
        [t](Vector3 v) { t->SetPosition(v); }, worldPosition);
}

TweenHandle Tween::Scale(Transform& target, Vector3 localScale, float seconds) {
    return StartValueTween<Vector3>(NewTween(target, seconds, Ease::OutQuad), LocalScaleOf(target),
                                    SetLocalScaleOf(target), localScale);
}

TweenHandle Tween::Scale(Transform& target, float uniformScale, float seconds) {
    return Scale(target, Vector3{uniformScale, uniformScale, uniformScale}, seconds);
}

TweenHandle Tween::AnchorPos(RectTransform& target, Vector2 anchoredPosition, float seconds) {
    RectTransform* rect = &target;
    // Keyed by the transform, so killing the object's transform tweens stops this one too.
    auto tween = NewTween(&target.GetTransform(), target.LifeToken(), true, seconds, Ease::OutQuad);
    return StartValueTween<Vector2>(
        std::move(tween), [rect] { return rect->AnchoredPosition(); },
        [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, anchoredPosition);
}

// Linear ease keeps the swings evenly spaced in time; another ease set on the handle would bunch
// them up.
TweenHandle Tween::ShakePosition(Transform& target, float seconds, Vector3 strength, int vibrato,
                                 float randomness, bool fadeOut) {
    return StartPathTween(NewTween(target, seconds, Ease::Linear), LocalPositionOf(target),
                          SetLocalPositionOf(target), ShakeMaker(strength, vibrato, randomness, fadeOut));
}

// The single strength goes to all three axes, so z shakes too. Pass a vector with z = 0 to keep
// the depth still.
TweenHandle Tween::ShakePosition(Transform& target, float seconds, float strength, int vibrato,
                                 float randomness, bool fadeOut) {
    return ShakePosition(target, seconds, Vector3{strength, strength, strength}, vibrato, randomness,
                         fadeOut);
}

// The strength is added to the scale, not multiplied: a scale of 1 with strength 0.1 stays between
// 0.9 and 1.1.
TweenHandle Tween::ShakeScale(Transform& target, float seconds, Vector3 strength, int vibrato,
                              float randomness, bool fadeOut) {
    return StartPathTween(NewTween(target, seconds, Ease::Linear), LocalScaleOf(target),
                          SetLocalScaleOf(target), ShakeMaker(strength, vibrato, randomness, fadeOut));
}

TweenHandle Tween::ShakeScale(Transform& target, float seconds, float strength, int vibrato, float randomness,
                              bool fadeOut) {
    return ShakeScale(target, seconds, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

// With vibrato 10 the path has 11 segments, so the full punch is reached after 1/11 of the
// duration and the rest is spent settling.
TweenHandle Tween::PunchPosition(Transform& target, Vector3 punch, float seconds, int vibrato,
                                 float elasticity) {
    return StartPathTween(NewTween(target, seconds, Ease::Linear), LocalPositionOf(target),
                          SetLocalPositionOf(target), PunchMaker(punch, vibrato, elasticity));
}

// A scale of 1 with punch 0.2, vibrato 10 and elasticity 1 peaks at 1.2, then swings to 1 - 0.9 *
// 0.2 = 0.82.
TweenHandle Tween::PunchScale(Transform& target, Vector3 punch, float seconds, int vibrato,
                              float elasticity) {
    return StartPathTween(NewTween(target, seconds, Ease::Linear), LocalScaleOf(target),
                          SetLocalScaleOf(target), PunchMaker(punch, vibrato, elasticity));
}

// The getter runs when the tween begins, not here. Without a target the tween has a null key and
// watches nothing, so whatever the getter and setter use must outlive it, and it has to be stopped
// through its handle or KillAll.
TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                      float seconds, const Object* target) {
    auto tween = target ? NewTween(target, target->LifeToken(), true, seconds, Ease::OutQuad)
                        : NewTween(nullptr, {}, false, seconds, Ease::OutQuad);
    return StartValueTween<float>(std::move(tween), std::move(getter), std::move(setter), end);
}

TweenHandle Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                      float seconds, const Object* target) {
    auto tween = target ? NewTween(target, target->LifeToken(), true, seconds, Ease::OutQuad)
                        : NewTween(nullptr, {}, false, seconds, Ease::OutQuad);
    return StartValueTween<Vector2>(std::move(tween), std::move(getter), std::move(setter), end);
}

TweenHandle Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                      float seconds, const Object* target) {
    auto tween = target ? NewTween(target, target->LifeToken(), true, seconds, Ease::OutQuad)
                        : NewTween(nullptr, {}, false, seconds, Ease::OutQuad);
    return StartValueTween<Vector3>(std::move(tween), std::move(getter), std::move(setter), end);
}

// Without a current world or a tween system there is nothing to stop, so the answer is 0.
int Tween::Kill(Transform& target, bool complete) {
    auto* system = World::HasCurrent() ? World::Current().FindService<TweenSystem>() : nullptr;
    return system ? system->Kill(&target, complete) : 0;
}

int Tween::Kill(RectTransform& target, bool complete) {
    return Kill(target.GetTransform(), complete);
}

// Adds up two searches, since tweens may be keyed by the transform or, when started by To, by the
// game object itself. The cast picks the Object overload; without it this function would call
// itself without end.
int Tween::Kill(GameObject& target, bool complete) {
    return Kill(target.GetTransform(), complete) + Kill(static_cast<const Object&>(target), complete);
}

int Tween::Kill(const Object& target, bool complete) {
    auto* system = World::HasCurrent() ? World::Current().FindService<TweenSystem>() : nullptr;
    return system ? system->Kill(&target, complete) : 0;
}

int Tween::KillAll(bool complete) {
    auto* system = World::HasCurrent() ? World::Current().FindService<TweenSystem>() : nullptr;
    return system ? system->KillAll(complete) : 0;
}

// Looks for the transform's address alone, so a tween that To keyed by the game object is not
// counted.
bool Tween::IsTweening(const Transform& target) {
    auto* system = World::HasCurrent() ? World::Current().FindService<TweenSystem>() : nullptr;
    return system && system->IsTweening(&target);
}

} // namespace engine
