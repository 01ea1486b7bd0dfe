/*
 * Gives a world one main-thread queue: a second install finds the system already added and returns
 * the queue it drains.
 */
#include "platform/engine/MainThreadQueueSystem.h"

namespace engine {

std::shared_ptr<MainThreadQueue> InstallMainThreadQueue(World& world) {
    if (auto* installed = world.FindSystem<MainThreadQueueSystem>()) return installed->Shared();
    auto queue = std::make_shared<MainThreadQueue>();
    world.Provide<MainThreadQueue>(queue);
    world.AddSystem(std::make_unique<MainThreadQueueSystem>(queue));
    return queue;
}

} // namespace engine
