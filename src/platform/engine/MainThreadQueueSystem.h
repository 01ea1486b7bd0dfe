#pragma once
// Drains the world's main-thread queue once a frame, after Update, sequences and delayed calls.

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/World.h"

#include <memory>

namespace engine {

class MainThreadQueueSystem : public WorldSystem {
public:
    explicit MainThreadQueueSystem(std::shared_ptr<MainThreadQueue> queue) : Queue(std::move(queue)) {}
    void Frame() override { Queue->Drain(); }
    const std::shared_ptr<MainThreadQueue>& Shared() const { return Queue; }

private:
    std::shared_ptr<MainThreadQueue> Queue;
};

// Provides a main-thread queue service with its draining system, once; returns the queue.
std::shared_ptr<MainThreadQueue> InstallMainThreadQueue(World& world);

} // namespace engine
