#pragma once
// Runs a world's frames until work done on another thread (a download) has come back through
// the main-thread queue. Between frames it blocks on the queue, so nothing sleeps a fixed time;
// the bound is real time, for a server that never answers.

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/World.h"

#include <chrono>
#include <functional>

namespace testsupport {

// Frames until the condition holds; false when `bound` of real time passed first (generous: a
// loaded machine may starve the other thread for seconds). Whatever was posted is drained in
// one frame and seen by a waiting sequence in the next, so every post earns two frames.
inline bool PumpUntil(engine::World& world, engine::MainThreadQueue& queue,
                      const std::function<bool()>& condition,
                      std::chrono::milliseconds bound = std::chrono::seconds(30)) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    size_t seen = queue.PostedCount();
    world.Tick(1.0f / 60.0f); // the first frame may be the one that sends the request
    world.Tick(1.0f / 60.0f);
    while (!condition()) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        queue.WaitForPostsAfter(seen, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
        seen = queue.PostedCount();
        world.Tick(1.0f / 60.0f);
        world.Tick(1.0f / 60.0f);
    }
    return true;
}

// Frames until the other threads have had nothing to hand back for `quiet` of real time.
inline void PumpUntilQuiet(engine::World& world, engine::MainThreadQueue& queue,
                           std::chrono::milliseconds quiet) {
    size_t seen = 0;
    do {
        seen = queue.PostedCount();
        for (int i = 0; i < 3; ++i)
            world.Tick(1.0f / 60.0f);
    } while (queue.WaitForPostsAfter(seen, quiet));
}

} // namespace testsupport
