#pragma once
// Advances the stand-in ad network's clock with the real frame time, once a frame, and covers the
// game while one of its full-screen ads is on screen: a phone stops the game behind such an ad,
// so its clock, physics and countdown stand still until the ad closes.

#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/engine/World.h"

#include <memory>

namespace engine {

class ScriptedAdNetworkPump : public WorldSystem {
public:
    ScriptedAdNetworkPump(World& world, std::shared_ptr<ScriptedAdNetwork> network)
        : Owner(world), Network(std::move(network)) {}
    void Frame() override {
        Network->Advance(Owner.Time.UnscaledDeltaTime);
        Owner.Time.Covered = Network->Settings.CoversTheGame && Network->Showing().has_value();
    }

private:
    World& Owner;
    std::shared_ptr<ScriptedAdNetwork> Network;
};

// Makes the stand-in network the world's ad network (services AdNetwork and ScriptedAdNetwork),
// with a main-thread queue for its callbacks and the pump that advances it.
void InstallScriptedAdNetwork(World& world, std::shared_ptr<ScriptedAdNetwork> network);

} // namespace engine
