#pragma once
// The live record of one tween, shared by the tween system (which owns and advances it) and
// the handles that point at it. Internal to the tween module.

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

#include <functional>
#include <memory>

namespace engine {

struct TweenState {
    // What the tween animates: a key for Tween::Kill(target), and the target's life token.
    const void* TargetKey = nullptr;
    std::weak_ptr<const void> TargetToken;
    bool WatchesTarget = false;

    // Settings, changeable through the handle until the tween starts.
    float Duration = 0; // seconds of one loop
    float Delay = 0;    // seconds before the first loop
    int Loops = 1;      // -1: endless
    LoopType Loop = LoopType::Restart;
    Easing Curve;
    bool RealTime = false;
    std::function<void()> OnCompleteCall;

    // The kind of tween: Begin captures the start value when the tween starts (after its
    // delay); Apply writes the value for eased progress, plus whole increments of the change
    // for incremental loops.
    std::function<void()> Begin;
    std::function<void(float eased, float increments)> Apply;

    // Progress.
    long CreatedFrame = 0; // frames that create a tween do not advance it
    bool Started = false;
    double DelayElapsed = 0;
    double LoopTime = 0; // seconds into the current loop
    long long LoopIndex = 0;
    bool Finished = false; // completed, killed, or its target is gone

    bool TargetGone() const { return WatchesTarget && TargetToken.expired(); }
    bool IsActive() const { return !Finished && !TargetGone(); }
};

} // namespace engine
