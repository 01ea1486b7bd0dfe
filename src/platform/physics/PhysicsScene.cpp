/*
 * Finds the physics scene among the services of a world.
 */
#include "platform/physics/PhysicsScene.h"

#include "platform/engine/World.h"

namespace engine {

PhysicsScene* PhysicsScene::Of(const World& world) {
    return world.FindService<PhysicsScene>();
}

} // namespace engine
