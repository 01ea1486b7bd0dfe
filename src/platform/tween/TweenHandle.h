#pragma once
// A caller's handle to a running tween, with the fluent settings: a copy of the handle points
// at the same tween. A handle to a finished or killed tween reads as inactive and ignores
// every call, so it is always safe to keep.

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

#include <functional>
#include <memory>

namespace engine {

struct TweenState;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : State(std::move(state)) {}

    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetEase(Easing::Curve curve) const;
    TweenHandle SetEase(const Easing& easing) const;
    // count: number of loops played in all (1 = once); -1 loops without end.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Seconds before the first loop starts; the start value is read when it does.
    TweenHandle SetDelay(float seconds) const;
    // true: advances on real (unscaled) time and keeps running at time scale 0.
    TweenHandle SetUpdate(bool realTime) const;
    // Called once when the tween completes (not when it is killed or its target is destroyed).
    TweenHandle OnComplete(std::function<void()> call) const;

    // Stops the tween. complete = false leaves the target as it is at this moment; true jumps
    // to the end (of the current loop when endless) and calls OnComplete.
    void Kill(bool complete = false) const;
    // False once the tween completed, was killed, or its target was destroyed.
    bool IsActive() const;

private:
    std::shared_ptr<TweenState> Live() const;
    std::weak_ptr<TweenState> State;
};

} // namespace engine
