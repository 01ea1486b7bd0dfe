/*
 * Advances the world's tweens once per frame and ends them. Add puts a shared state in the list;
 * Frame hands each one its scaled or real time through Advance, which runs the delay, captures the
 * start value and counts loops, and ApplyAt turns loop progress into a value. Natural ends and
 * kills both go through Finish, which only marks the state, so entries leave the list at the end
 * of Frame and queries must test IsActive.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/tween/TweenState.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double TimeEpsilon = 1e-6; // absorbs rounding of summed frame times
}

TweenSystem& TweenSystem::Install(World& world) {
    if (auto* existing = world.FindService<TweenSystem>()) return *existing;
    TweenSystem& system = world.AddSystem(std::make_unique<TweenSystem>(world));
    // The world owns the system; the service entry only points at it (services outlive
    // systems by a moment at shutdown, and never run then).
    world.Provide<TweenSystem>(std::shared_ptr<TweenSystem>(&system, [](TweenSystem*) {}));
    return system;
}

TweenSystem& TweenSystem::Current() {
    auto* system = World::Current().FindService<TweenSystem>();
    ENGINE_ASSERT(system != nullptr,
                  "no TweenSystem in this world: call TweenSystem::Install(world) at boot");
    return *system;
}

TweenHandle TweenSystem::Add(std::shared_ptr<TweenState> tween) {
    tween->CreatedFrame = Owner.Time.FrameCount;
    Tweens.push_back(tween);
    return TweenHandle(tween);
}

// The count covers tweens that were still active; finished ones may remain listed until the next
// Frame and are skipped.
int TweenSystem::Kill(const void* targetKey, bool complete) {
    int killed = 0;
    // By index, holding each tween: an OnComplete may start new tweens.
    for (size_t i = 0; i < Tweens.size(); ++i) {
        std::shared_ptr<TweenState> tween = Tweens[i];
        if (tween->TargetKey != targetKey || !tween->IsActive()) continue;
        Finish(*tween, complete);
        ++killed;
    }
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    size_t count = Tweens.size(); // tweens started by the OnComplete calls stay
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> tween = Tweens[i];
        if (!tween->IsActive()) continue;
        Finish(*tween, complete);
        ++killed;
    }
    return killed;
}

bool TweenSystem::IsTweening(const void* targetKey) const {
    return std::any_of(Tweens.begin(), Tweens.end(), [&](const std::shared_ptr<TweenState>& t) {
        return t->TargetKey == targetKey && t->IsActive();
    });
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(
        Tweens.begin(), Tweens.end(), [](const std::shared_ptr<TweenState>& t) { return t->IsActive(); }));
}

int TweenSystem::EndingCount() const {
    return static_cast<int>(
        std::count_if(Tweens.begin(), Tweens.end(),
                      [](const std::shared_ptr<TweenState>& t) { return t->IsActive() && t->Loops >= 0; }));
}

void TweenSystem::Frame() {
    const TimeState& time = Owner.Time;
    size_t count = Tweens.size(); // tweens started during this walk wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the state alive and valid if an OnComplete adds a tween and the
        // vector reallocates.
        std::shared_ptr<TweenState> tween = Tweens[i];
        if (tween->Finished || tween->CreatedFrame == time.FrameCount) continue;
        Advance(*tween, tween->RealTime ? time.UnscaledDeltaTime : time.DeltaTime);
    }
    // Erasing waits until the walk is over, so indices stay valid while callbacks run.
    std::erase_if(Tweens, [](const std::shared_ptr<TweenState>& t) { return !t->IsActive(); });
}

void TweenSystem::Advance(TweenState& tween, double seconds) {
    if (tween.TargetGone()) {
        tween.Finished = true; // the target was destroyed: end quietly, touch nothing
        return;
    }
    if (!tween.Started) {
        tween.DelayElapsed += seconds;
        if (tween.DelayElapsed + TimeEpsilon < tween.Delay) return;
        // Time beyond the delay counts towards the first loop: with a delay of 0.2 and 0.25
        // elapsed, 0.05 seconds carry over.
        seconds = std::max(0.0, tween.DelayElapsed - tween.Delay);
        tween.Started = true;
        tween.Begin();
    }
    // A zero duration would divide by zero below; an endless tween holds its end value instead, a
    // finite one completes at once.
    if (tween.Duration <= 0) {
        if (tween.Loops < 0)
            ApplyAt(tween, 1.0f, tween.LoopIndex);
        else
            Finish(tween, true);
        return;
    }
    tween.LoopTime += seconds;
    if (tween.LoopTime + TimeEpsilon >= tween.Duration) {
        // One long frame can span several loops: with duration 0.5 and LoopTime 1.2, whole is 2,
        // 0.2 seconds remain and progress becomes 0.4.
        auto whole = static_cast<long long>(std::floor((tween.LoopTime + TimeEpsilon) / tween.Duration));
        if (tween.Loops >= 0 && tween.LoopIndex + whole >= tween.Loops) {
            Finish(tween, true);
            return;
        }
        tween.LoopIndex += whole;
        // The epsilon can count a loop slightly early, leaving a tiny negative remainder, so it is
        // clamped to 0.
        tween.LoopTime = std::max(0.0, tween.LoopTime - static_cast<double>(whole) * tween.Duration);
    }
    ApplyAt(tween, static_cast<float>(tween.LoopTime / tween.Duration), tween.LoopIndex);
}

void TweenSystem::ApplyAt(TweenState& tween, float progress, long long loop) {
    // Loops count from 0, so the odd ones run backwards.
    bool backwards = tween.Loop == LoopType::Yoyo && loop % 2 == 1;
    float eased = tween.Curve.Evaluate(backwards ? 1.0f - progress : progress);
    float increments = tween.Loop == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    tween.Apply(eased, increments);
}

void TweenSystem::Finish(TweenState& tween, bool complete) {
    if (tween.Finished) return;
    if (complete && !tween.TargetGone()) {
        if (!tween.Started) {
            tween.Started = true;
            tween.Begin();
        }
        // Lands on the last loop's end: a Yoyo with 2 loops ends at index 1, backwards, on the
        // start value; an Incremental with 3 gets 2 increments plus the full change.
        ApplyAt(tween, 1.0f, tween.Loops >= 0 ? tween.Loops - 1 : tween.LoopIndex);
    }
    // Set before the callback, so a Kill from inside it finds this tween inactive and cannot
    // finish it twice.
    tween.Finished = true;
    if (!complete || !tween.OnCompleteCall) return;
    // Moved out first: the call may start tweens, kill this one's target, or drop the state.
    std::function<void()> call = std::move(tween.OnCompleteCall);
    call();
}

} // namespace engine
