/*
 * Wires one shared scripted ad network into a world: the main-thread queue first, then the network
 * under two service types, then its per-frame pump.
 */
#include "platform/ads/ScriptedAdNetworkPump.h"

#include "platform/engine/MainThreadQueueSystem.h"

namespace engine {

void InstallScriptedAdNetwork(World& world, std::shared_ptr<ScriptedAdNetwork> network) {
    InstallMainThreadQueue(world);
    world.Provide<AdNetwork>(network);
    world.Provide<ScriptedAdNetwork>(network);
    world.AddSystem(std::make_unique<ScriptedAdNetworkPump>(world, std::move(network)));
}

} // namespace engine
