#pragma once
// The tween functions game code calls: each starts a tween in the current world's
// TweenSystem and returns its handle for the fluent settings, for example
//     Tween::MoveLocalX(panel, -4000, InTime).SetEase(EaseOutwards);
//     Tween::ShakeScale(button, 2, 0.1f, 10, 90).SetLoops(-1).SetUpdate(true);
// Durations are seconds (of game time, or real time after SetUpdate(true)). A tween reads its
// start value when it starts, and ends quietly when its target is destroyed. The default ease
// is OutQuad for moves and scales, Linear for shakes and punches (their swings are the shape).

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenHandle.h"

#include <functional>

namespace engine {

class GameObject;
class RectTransform;
class Transform;

class Tween {
public:
    static TweenHandle MoveLocal(Transform& target, Vector3 localPosition, float seconds);
    // Only the local x changes; y and z stay free for others to move.
    static TweenHandle MoveLocalX(Transform& target, float localX, float seconds);
    static TweenHandle MoveLocalY(Transform& target, float localY, float seconds);
    static TweenHandle Move(Transform& target, Vector3 worldPosition, float seconds);
    static TweenHandle Scale(Transform& target, Vector3 localScale, float seconds);
    static TweenHandle Scale(Transform& target, float uniformScale, float seconds);
    // The anchored position of a UI element, in canvas units.
    static TweenHandle AnchorPos(RectTransform& target, Vector2 anchoredPosition, float seconds);

    // Shakes around the start value and returns to it at the end of every loop. strength is
    // the largest offset per axis; vibrato the oscillations per loop; randomness in degrees.
    static TweenHandle ShakePosition(Transform& target, float seconds, Vector3 strength, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakePosition(Transform& target, float seconds, float strength, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& target, float seconds, Vector3 strength, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& target, float seconds, float strength, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    // Swings out by punch and back, vibrato times, and ends on the start value. elasticity
    // (0..1) is how far the swings back go past the start.
    static TweenHandle PunchPosition(Transform& target, Vector3 punch, float seconds, int vibrato = 10,
                                     float elasticity = 1);
    static TweenHandle PunchScale(Transform& target, Vector3 punch, float seconds, int vibrato = 10,
                                  float elasticity = 1);

    // Any value through a getter and a setter. With a target, Tween::Kill(target) finds the
    // tween and it ends when the target is destroyed.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end,
                          float seconds, const Object* target = nullptr);
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                          float seconds, const Object* target = nullptr);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                          float seconds, const Object* target = nullptr);

    // Kill every tween of a target, without completing them unless asked; return how many.
    // A transform and its object's RectTransform are one target; a game object also stands
    // for its transform.
    static int Kill(Transform& target, bool complete = false);
    static int Kill(RectTransform& target, bool complete = false);
    static int Kill(GameObject& target, bool complete = false);
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Transform& target);
};

} // namespace engine
