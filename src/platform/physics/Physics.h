#pragma once
// Queries and settings of the current world's physics: ray casts and gravity.

#include "platform/engine/Math.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

// Whether a query reports trigger colliders.
enum class TriggerQuery { Collide, Ignore };

class Physics {
public:
    // Casts a ray from origin along direction (normalised here) up to maxDistance metres and
    // reports the closest collider on a layer of layerMask. Returns false, leaving hit
    // untouched, when nothing is hit or the world has no physics.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                        int layerMask = PhysicsLayers::DefaultRaycastLayers,
                        TriggerQuery triggers = TriggerQuery::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                        int layerMask = PhysicsLayers::DefaultRaycastLayers);

    // Gravity in m/s^2; (0, -9.81, 0) unless changed.
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
};

} // namespace engine
