/*
 * Finds the hit collider's body; a hit without a collider has none.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"

namespace engine {

Rigidbody* RaycastHit::HitRigidbody() const {
    return HitCollider ? HitCollider->AttachedRigidbody() : nullptr;
}

} // namespace engine
