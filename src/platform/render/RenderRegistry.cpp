/*
 * Looks the registry up among the world's services and provides a new one when there is none yet.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/engine/World.h"

namespace engine {

RenderRegistry& RenderRegistry::Of(World& world) {
    if (auto* registry = world.FindService<RenderRegistry>()) return *registry;
    auto registry = std::make_shared<RenderRegistry>();
    world.Provide<RenderRegistry>(registry);
    return *registry;
}

} // namespace engine
