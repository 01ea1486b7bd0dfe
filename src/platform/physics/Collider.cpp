/*
 * Looks up a collider's body through the scene it is registered with, if any.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() const {
    return Scene ? Scene->AttachedRigidbody(*this) : nullptr;
}

} // namespace engine
