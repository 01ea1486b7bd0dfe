/*
 * Forwards ray casts and gravity to the physics scene of the current world, which is looked up
 * again on each call. Without a scene, rays miss, gravity reads as the default and setting it does
 * nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/World.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {
namespace {
PhysicsScene* CurrentScene() {
    return World::HasCurrent() ? PhysicsScene::Of(World::Current()) : nullptr;
}
} // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                      TriggerQuery triggers) {
    PhysicsScene* scene = CurrentScene();
    Vector3 unit = direction.Normalized();
    // RayQuery needs a unit direction; a length below 0.5 means the given one could not be
    // normalised, so the cast counts as a miss.
    if (!scene || maxDistance <= 0 || unit.Length() < 0.5f) return false;
    return scene->Raycast({origin, unit, maxDistance, layerMask, triggers}, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, ignored, layerMask);
}

Vector3 Physics::Gravity() {
    PhysicsScene* scene = CurrentScene();
    return scene ? scene->Gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 gravity) {
    if (PhysicsScene* scene = CurrentScene()) scene->SetGravity(gravity);
}

} // namespace engine
