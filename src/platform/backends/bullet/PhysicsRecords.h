#pragma once
// What the physics world keeps per registered component: the Bullet objects made for it and a
// snapshot of the settings they were made from, so a change is noticed at the next step.

#include "platform/backends/bullet/BulletMath.h"
#include "platform/backends/bullet/ShapeBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct BodyRecord;

// One side of a contact: a collider or a character, as event delivery sees it.
struct Participant {
    std::uint64_t Order = 0;          // registration order: walks and events follow it
    Collider* Source = nullptr;       // nullptr for a character
    GameObject* Object = nullptr;     // the collider's or character's object
    GameObject* BodyObject = nullptr; // the object of the body it moves with, when it has one
    bool Trigger = false;
};

// Stored in a Bullet object's user pointer: finds the participant of a shape part.
struct RecordOwner {
    virtual ~RecordOwner() = default;
    virtual const Participant* PartAt(int childIndex) const = 0;
};

struct ColliderSnapshot {
    ShapeDescription Shape;
    Vector3 Scale;
    bool Trigger = false;
    Vector3 Center;
    float Friction = 0, Restitution = 0;
    bool operator==(const ColliderSnapshot&) const = default;

    static ColliderSnapshot Of(const Collider& c) {
        return {c.Describe(), c.GetTransform().LossyScale(), c.IsTrigger, c.Center, c.Friction,
                c.Restitution};
    }
};

struct ColliderRecord final : RecordOwner {
    Collider* Component = nullptr;
    Participant Part;
    ColliderSnapshot Settings;
    BuiltShape Shape;
    bool ShapeBuilt = false;
    BodyRecord* Body = nullptr; // the body it moves with (triggers too), nullptr when static
    bool Placed = false;        // attachment resolved and Bullet objects made
    bool InCompound = false;    // part of its body's compound shape
    std::unique_ptr<btCollisionObject> Standalone; // a static collider or a trigger
    Pose LastPose;

    const Participant* PartAt(int) const override { return &Part; }
    // The collider's frame in the world: its object's pose moved by Center.
    Pose WorldPose() const {
        const Transform& t = Component->GetTransform();
        return {t.TransformPoint(Component->Center), t.Rotation()};
    }
};

struct BodySnapshot {
    float Mass = 0;
    bool Kinematic = false;
    Vector3 CenterOfMass;
    bool operator==(const BodySnapshot&) const = default;

    static BodySnapshot Of(const Rigidbody& b) { return {b.Mass, b.IsKinematic, b.CenterOfMass}; }
};

struct BodyRecord final : RecordOwner {
    Rigidbody* Component = nullptr;
    std::uint64_t Order = 0;
    BodySnapshot Settings;
    float Drag = 0, AngularDrag = 0;
    bool UseGravity = true;
    RigidbodyConstraints Constraints = RigidbodyConstraints::None;
    bool SettingsApplied = false; // drag, gravity and constraints are on the current btRigidBody
    std::unique_ptr<btCollisionShape> Shape;
    std::unique_ptr<btRigidBody> Body;
    std::vector<ColliderRecord*> Children; // compound children, in order
    Pose Written;                          // the object's pose as this world last wrote or read it
    bool NeedsBuild = true;
    std::uint64_t Build = 0; // counts rebuilds, so joints and vehicles notice a new btRigidBody

    const Participant* PartAt(int index) const override {
        if (Children.empty()) return nullptr;
        if (index < 0 || index >= static_cast<int>(Children.size())) return &Children.front()->Part;
        return &Children[static_cast<size_t>(index)]->Part;
    }
    // The body frame: the object's pose moved to the centre of mass.
    btTransform FrameFor(const Pose& objectPose) const {
        return objectPose.ToBtTransform() *
               btTransform(btQuaternion::getIdentity(), ToBt(Settings.CenterOfMass));
    }
    Pose ObjectPose() const {
        btTransform t = Body->getWorldTransform() *
                        btTransform(btQuaternion::getIdentity(), ToBt(-Settings.CenterOfMass));
        return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
    }
};

struct JointSnapshot {
    Rigidbody* Connected = nullptr;
    Vector3 Anchor, ConnectedAnchor;
    bool Auto = true, EnableCollision = false;
    JointMotion Motions[6]{};
    float Limits[5]{};
    float Spring = 0, Damper = 0;
    bool operator==(const JointSnapshot&) const = default;

    static JointSnapshot Of(const ConfigurableJoint& j) {
        return {j.ConnectedBody.Get(),
                j.Anchor,
                j.ConnectedAnchor,
                j.AutoConfigureConnectedAnchor,
                j.EnableCollision,
                {j.XMotion, j.YMotion, j.ZMotion, j.AngularXMotion, j.AngularYMotion, j.AngularZMotion},
                {j.LinearLimit, j.LowAngularXLimit, j.HighAngularXLimit, j.AngularYLimit, j.AngularZLimit},
                j.AngularLimitSpring,
                j.AngularLimitDamper};
    }
};

struct JointRecord {
    ConfigurableJoint* Component = nullptr;
    std::uint64_t Order = 0;
    JointSnapshot Settings;
    bool NeedsBuild = true;
    BodyRecord* Own = nullptr;
    BodyRecord* Connected = nullptr;
    std::uint64_t OwnBuild = 0, ConnectedBuild = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> Constraint;
    // The relative rotation of the two bodies when first joined: the joint's rest angle.
    Rigidbody* RestPartner = nullptr;
    bool HasRest = false;
    btQuaternion RestRotation = btQuaternion::getIdentity();
};

struct CharacterRecord final : RecordOwner {
    CharacterController* Component = nullptr;
    Participant Part;
    float Radius = 0, Height = 0;
    std::unique_ptr<btCapsuleShape> Shape;
    std::unique_ptr<btCollisionObject> Object;
    Pose LastPose;

    const Participant* PartAt(int) const override { return &Part; }
    Pose WorldPose() const {
        const Transform& t = Component->GetTransform();
        return {t.TransformPoint(Component->Center), Quaternion::Identity()};
    }
};

} // namespace engine
