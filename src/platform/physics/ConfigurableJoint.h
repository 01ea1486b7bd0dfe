#pragma once
// Joins the body on this object to a connected body (or to the world when there is none), with
// each of the six degrees of freedom locked, limited or free in the frame of this object.
// The anchor is a point on this body; the connected anchor is the matching point on the
// connected body. With the automatic connected anchor on, the connected anchor is computed when
// the joint is made, so the bodies stay where they are. The fields are live: a change takes
// effect at the next physics step.

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsComponent.h"

namespace engine {

class PhysicsScene;
class Rigidbody;

enum class JointMotion { Locked, Limited, Free };

class ConfigurableJoint : public PhysicsComponent<ConfigurableJoint> {
public:
    Ref<Rigidbody> ConnectedBody; // empty: joined to the world
    Vector3 Anchor;               // metres, this object's local space
    // Metres, the connected body's local space (world space without one). Written by the
    // physics world while AutoConfigureConnectedAnchor is on.
    Vector3 ConnectedAnchor;
    bool AutoConfigureConnectedAnchor = true;
    bool EnableCollision = false; // whether the two joined bodies collide with each other

    JointMotion XMotion = JointMotion::Free, YMotion = JointMotion::Free, ZMotion = JointMotion::Free;
    JointMotion AngularXMotion = JointMotion::Free, AngularYMotion = JointMotion::Free,
                AngularZMotion = JointMotion::Free;
    float LinearLimit = 0.0f;                                   // metres, for limited axes
    float LowAngularXLimit = -30.0f, HighAngularXLimit = 30.0f; // degrees, pitch
    float AngularYLimit = 30.0f;                                // degrees either way, yaw
    float AngularZLimit = 30.0f;                                // degrees either way, roll
    // Softens the angular limits; 0 keeps them hard. N m per radian, and its damping.
    float AngularLimitSpring = 0.0f;
    float AngularLimitDamper = 0.0f;

    // The world position of the anchor on this body and on the connected body; they drift apart
    // only as far as the solver lets them.
    Vector3 AnchorWorld() const;
    Vector3 ConnectedAnchorWorld() const;

private:
    friend class PhysicsScene;
};

} // namespace engine
