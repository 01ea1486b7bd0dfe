#pragma once
// Drives a hand-built world on the simulated clock, in whole frames.

#include "platform/engine/World.h"

namespace testsupport {

inline constexpr float FrameSeconds = 1.0f / 60.0f;

// Runs the number of frames nearest to this many seconds.
inline void RunSeconds(engine::World& world, float seconds, float frame = FrameSeconds) {
    int frames = static_cast<int>(seconds / frame + 0.5f);
    for (int i = 0; i < frames; ++i)
        world.Tick(frame);
}

} // namespace testsupport
