#pragma once
// Owns and advances every tween of the world, once a frame after Update, on scaled or real
// frame time. Installed in the world both as a system (stepped) and as a service (found by
// the Tween functions).

#include "platform/engine/World.h"
#include "platform/tween/TweenHandle.h"

#include <memory>
#include <vector>

namespace engine {

struct TweenState;

class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& world) : Owner(world) {}

    // Adds the system to the world and provides it as a service; returns the one installed.
    static TweenSystem& Install(World& world);
    // The current world's system; stops with a message when none was installed.
    static TweenSystem& Current();

    // Starts a tween; it first advances in the frame after the one that created it.
    TweenHandle Add(std::shared_ptr<TweenState> tween);
    // Kills every live tween with this target key; returns how many.
    int Kill(const void* targetKey, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const void* targetKey) const;
    int ActiveCount() const;
    // Live tweens that end by themselves (not endless loops): 0 once every move has arrived.
    int EndingCount() const;

    void Frame() override;

    // Ends a tween: complete jumps it to its end value and calls its OnComplete.
    static void Finish(TweenState& tween, bool complete);

private:
    static void Advance(TweenState& tween, double seconds);
    static void ApplyAt(TweenState& tween, float progress, long long loop);

    World& Owner;
    std::vector<std::shared_ptr<TweenState>> Tweens;
};

} // namespace engine
