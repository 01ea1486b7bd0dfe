/*
 * Turns the joint's two anchors into world points; without a connected body the connected anchor
 * is already in world space and is returned unchanged.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {

Vector3 ConfigurableJoint::AnchorWorld() const {
    return GetTransform().TransformPoint(Anchor);
}

Vector3 ConfigurableJoint::ConnectedAnchorWorld() const {
    Rigidbody* body = ConnectedBody.Get();
    return body ? body->GetTransform().TransformPoint(ConnectedAnchor) : ConnectedAnchor;
}

} // namespace engine
