/*
 * Stores velocities in the state shared with the physics scene, raising one change flag for linear
 * and angular alike, and converts the centre of mass to world space.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {

void Rigidbody::SetVelocity(Vector3 metresPerSecond) {
    Sync.Velocity = metresPerSecond;
    Sync.VelocityChanged = true;
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
    Sync.AngularVelocity = radiansPerSecond;
    Sync.VelocityChanged = true;
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    return GetTransform().TransformPoint(CenterOfMass);
}

} // namespace engine
