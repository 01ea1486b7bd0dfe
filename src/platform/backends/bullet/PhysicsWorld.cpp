/*
 * Runs a Bullet simulation for the engine's physics components and keeps poses, velocities and
 * settings matched between the two sides. Adding a component just makes a record and raises Dirty;
 * its Bullet object is made later, by a refresh. A step compares records with their components,
 * rebuilds what changed, pushes poses and queued forces into Bullet, simulates, writes the results
 * back and then dispatches contacts. Solid colliders under a registered body become children of
 * that body's compound shape, while triggers and colliders without a body get collision objects of
 * their own. Records hold plain pointers, so a component must be removed before it is destroyed.
 */
#include "platform/backends/bullet/PhysicsWorld.h"

#include "platform/backends/bullet/BulletVehicle.h"
#include "platform/backends/bullet/PhysicsWorldImpl.h"
#include "platform/engine/Log.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float DegToRad = 3.14159265358979f / 180.0f;

Pose PoseOf(const Transform& t) {
    return {t.Position(), t.Rotation()};
}

// The engine's drag is "fraction of velocity lost per second" for small values; Bullet's
// damping is the fraction kept per second raised to the step. Matching them over one step:
float BulletDamping(float drag, float dt) {
    if (drag <= 0) return 0;
    // Bullet scales velocity by (1 - damping)^dt, so solving for a per-step factor of 1 / (1 +
    // drag * dt) gives this power. With drag 1 and dt 0.02, 1.02^-50 is about 0.37 and the damping
    // about 0.63; over one step 0.37^0.02 gives back 1 / 1.02. dt is a divisor and must be above
    // zero.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// remove_if moves the kept records forward in their old order and erase destroys the rest, so a
// matching record is freed here and pointers to it must be cleared beforehand.
template <class Records, class Pred> void EraseRecord(Records& records, Pred pred) {
    records.erase(std::remove_if(records.begin(), records.end(), pred), records.end());
}

} // namespace

// --- Impl: life -------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    Dynamics.setGravity(btVector3(0, -9.81f, 0));
    Dynamics.setForceUpdateAllAabbs(false); // static objects update their bounds when moved
    // Bullet tells ghost objects about overlaps through this callback; without it their pair lists
    // would stay empty.
    Broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&GhostPairs);
}

// Takes things down in order of dependence: vehicles and joints refer to bodies, and bodies refer
// to shapes. Everything leaves Dynamics before the records that own the Bullet objects are
// destroyed.
PhysicsWorld::Impl::~Impl() {
    for (BulletVehicle* vehicle : Vehicles)
        vehicle->Detach();
    for (auto& joint : Joints)
        TeardownJoint(*joint);
    for (auto& body : Bodies)
        TeardownBody(*body);
    for (auto& collider : Colliders)
        DestroyStandalone(*collider);
    for (auto& character : Characters)
        if (character->Object) Dynamics.removeCollisionObject(character->Object.get());
}

// --- Impl: one step ---------------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
    // Set before DetectChanges, because ApplyBodySettings turns drag into damping with this step
    // length.
    StepSeconds = dt;
    DetectChanges();
    Refresh();
    SyncIn();
    // Zero substeps selects Bullet's variable step: one step of exactly dt, with no leftover time
    // carried over and no interpolated poses to read back.
    Dynamics.stepSimulation(dt, 0, dt);
    SyncOut();
    // Contacts are collected while the manifolds of this step are fresh but dispatched last, when
    // transforms, velocities and the step count already show the finished step.
    Contacts.Collect(Dispatcher);
    ++Steps;
    Contacts.Dispatch();
}

// Finds edits by comparing fresh snapshots with the ones stored at build time, so components need
// not announce a change. It marks work and tears down stale objects; building is left to Refresh.
void PhysicsWorld::Impl::DetectChanges() {
    for (auto& c : Colliders)
        if (c->Placed && !(ColliderSnapshot::Of(*c->Component) == c->Settings)) {
            // Clearing Placed is enough here: Refresh sees it, tears down the compound the
            // collider is in and makes the shape again.
            c->Placed = false;
            Dirty = true;
        }
    for (auto& b : Bodies) {
        // A difference in the snapshot needs a new Bullet body, while drag, gravity use and
        // constraints are changed in place by the next line. TeardownBody clears Body, so that
        // line is skipped for a body about to be rebuilt.
        if (b->Body && !(BodySnapshot::Of(*b->Component) == b->Settings)) TeardownBody(*b);
        if (b->Body) ApplyBodySettings(*b);
        if (b->NeedsBuild) Dirty = true;
    }
    for (auto& j : Joints) {
        auto* own = j->Component->GetGameObject().GetComponent<Rigidbody>();
        // A null key, from an object with no Rigidbody or a joint with no partner, is never in
        // BodyOf and so ends as a null record.
        auto ownIt = BodyOf.find(own);
        BodyRecord* ownRecord = ownIt == BodyOf.end() ? nullptr : ownIt->second;
        auto conIt = BodyOf.find(j->Component->ConnectedBody.Get());
        BodyRecord* conRecord = conIt == BodyOf.end() ? nullptr : conIt->second;
        // A rebuilt body keeps its record, so comparing pointers alone would miss it. Build rises
        // by one in each BuildBody: a joint made against build 1 is stale once the record says 2.
        bool bodiesChanged = ownRecord != j->Own || conRecord != j->Connected ||
                             (ownRecord && ownRecord->Build != j->OwnBuild) ||
                             (conRecord && conRecord->Build != j->ConnectedBuild);
        if (bodiesChanged || !(JointSnapshot::Of(*j->Component) == j->Settings)) {
            TeardownJoint(*j);
            j->Own = ownRecord;
            j->Connected = conRecord;
            j->NeedsBuild = true;
        }
        // A joint still waiting for its bodies keeps NeedsBuild, so it raises Dirty on every check
        // and is tried again until it can be built.
        if (j->NeedsBuild) Dirty = true;
    }
}

// Brings Bullet's objects in line with the records in dependency order: shapes, bodies, standalone
// colliders, joints, characters, vehicles. Later stages use pointers made by earlier ones.
void PhysicsWorld::Impl::Refresh() {
    if (!Dirty) return;
    // Cleared before the work, not after: a teardown during this pass raises it again, which leads
    // to one more pass that finds little or nothing to do.
    Dirty = false;
    // Where each collider belongs now; a collider that moves tears down the compounds it
    // leaves and joins, before its shape is made again.
    bool attachments = AttachmentsDirty;
    AttachmentsDirty = false;
    for (auto& c : Colliders) {
        // A placed collider can change owner only when a body was added or removed, so the walk up
        // the parents is skipped unless AttachmentsDirty was set.
        if (c->Placed && !attachments) continue;
        BodyRecord* body = FindBodyFor(*c->Component);
        if (c->Placed && body == c->Body) continue;
        // The compound and the standalone object hold raw pointers to this collider's shape, so
        // both must go before Shape is replaced below.
        if (c->InCompound && c->Body) TeardownBody(*c->Body);
        DestroyStandalone(*c);
        c->Settings = ColliderSnapshot::Of(*c->Component);
        c->Body = body;
        c->Part.Trigger = c->Settings.Trigger;
        c->Part.BodyObject = body ? &body->Component->GetGameObject() : nullptr;
        // The joined body needs a new compound to take this collider in. Its other children keep
        // their shapes and Placed flags, and BuildBody gathers them again through their Body
        // pointer.
        if (body && !c->Part.Trigger) TeardownBody(*body);
        c->Shape = BuildShape(*c->Component, c->Settings.Scale, body && !c->Part.Trigger);
        c->ShapeBuilt = true;
        c->Placed = false;
    }
    // BuildBody sets Placed on the solid colliders it takes in, so the loop after it is left with
    // triggers and colliders that have no body.
    for (auto& b : Bodies)
        if (b->NeedsBuild) BuildBody(*b);
    for (auto& c : Colliders)
        if (!c->Placed) BuildStandalone(*c);
    for (auto& j : Joints) {
        // Looked up afresh since bodies may have come or gone. The count check comes first because
        // BodyOf[own] would otherwise insert an empty entry.
        j->Own = nullptr;
        if (auto* own = j->Component->GetGameObject().GetComponent<Rigidbody>(); BodyOf.count(own))
            j->Own = BodyOf[own];
        auto conIt = BodyOf.find(j->Component->ConnectedBody.Get());
        j->Connected = conIt == BodyOf.end() ? nullptr : conIt->second;
        if (j->NeedsBuild) BuildJoint(*j);
    }
    for (auto& ch : Characters)
        if (!ch->Object) BuildCharacter(*ch);
    // Comes after the bodies are built, since TeardownBody unbinds a vehicle and the chassis may
    // now be a new btRigidBody.
    BindVehicles();
}

// Moves what game code asked for into Bullet. Raycast calls it too, so it may run several times
// between steps, and each request is cleared as it is taken to keep it from being applied twice.
void PhysicsWorld::Impl::SyncIn() {
    for (auto& b : Bodies) {
        if (!b->Body) continue;
        btRigidBody& body = *b->Body;
        Pose now = PoseOf(b->Component->GetTransform());
        if (b->Settings.Kinematic) {
            // The interpolation transform is left at the old pose, so Bullet can work out the
            // kinematic body's velocity from the distance between the two and push other bodies
            // with it.
            body.setWorldTransform(b->FrameFor(now));
        } else if (!now.Near(b->Written)) {
            // Game code placed the object: the body jumps there and keeps its velocity.
            body.setWorldTransform(b->FrameFor(now));
            // Moving the interpolation transform along makes this a jump, with no motion left
            // between the old and new place.
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate();
            b->Written = now;
        }
        RigidbodySync& sync = PhysicsWorld::SyncOf(*b->Component);
        if (sync.WakeRequested) {
            body.activate();
            sync.WakeRequested = false;
        }
        // Velocity goes in before the impulse, which adds to it. Setting 1 m/s and giving an
        // impulse of 4 to a mass of 2 ends at 3 m/s; the other way round the impulse would be
        // lost.
        if (sync.VelocityChanged) {
            body.setLinearVelocity(ToBt(sync.Velocity));
            body.setAngularVelocity(ToBt(sync.AngularVelocity));
            body.activate();
            sync.VelocityChanged = false;
        }
        const Vector3 none{};
        if (!b->Settings.Kinematic && !(sync.Force == none && sync.Impulse == none && sync.Torque == none)) {
            body.activate();
            body.applyCentralForce(ToBt(sync.Force));
            body.applyCentralImpulse(ToBt(sync.Impulse));
            body.applyTorque(ToBt(sync.Torque));
        }
        // Cleared for kinematic bodies as well, so forces queued on one are dropped and do not
        // build up until it turns dynamic.
        sync.Force = sync.Impulse = sync.Torque = Vector3{};
    }
    for (auto& c : Colliders) {
        if (!c->Standalone) continue;
        Pose now = c->WorldPose();
        if (now.Near(c->LastPose)) continue;
        c->Standalone->setWorldTransform(now.ToBtTransform() * c->Shape.Offset);
        // With forced updates off, Bullet refreshes the bounds of active objects alone, so a moved
        // static collider would still be found at its old place without this call.
        Dynamics.updateSingleAabb(c->Standalone.get());
        c->LastPose = now;
    }
    for (auto& ch : Characters) {
        if (!ch->Object) continue;
        Pose now = ch->WorldPose();
        if (now.Near(ch->LastPose)) continue;
        ch->Object->setWorldTransform(now.ToBtTransform());
        Dynamics.updateSingleAabb(ch->Object.get());
        ch->LastPose = now;
    }
}

// Copies simulated velocities, sleep state and poses back to the components. Velocity and sleep
// state are read for kinematic bodies too, but their transforms stay under game code's control.
void PhysicsWorld::Impl::SyncOut() {
    // Parents first, so a body parented to another (a coupled trailer) is written last.
    std::vector<std::pair<int, BodyRecord*>> order;
    for (auto& b : Bodies) {
        if (!b->Body) continue;
        int depth = 0;
        for (const Transform* t = b->Component->GetTransform().Parent(); t; t = t->Parent())
            ++depth;
        order.emplace_back(depth, b.get());
    }
    // If a child at x 5 were written first and its parent then moved by 2, the child would end at
    // 7. The stable sort keeps bodies of equal depth in the order they were added.
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [depth, b] : order) {
        RigidbodySync& sync = PhysicsWorld::SyncOf(*b->Component);
        sync.Velocity = FromBt(b->Body->getLinearVelocity());
        sync.AngularVelocity = FromBt(b->Body->getAngularVelocity());
        sync.Sleeping = !b->Body->isActive();
        if (b->Settings.Kinematic) continue;
        // A sleeping body stays where it was written, unless a moving parent carries it.
        if (!b->Body->isActive() && depth == 0) continue;
        Pose pose = b->ObjectPose();
        Transform& t = b->Component->GetTransform();
        t.SetPosition(pose.Position);
        t.SetRotation(pose.Rotation.Normalized());
    }
    // Written is read back from the transform after every pose is in place, so rounding through
    // parent transforms is not taken by SyncIn for a move by game code.
    for (auto& [depth, b] : order)
        if (b->Body->isActive() || depth > 0) b->Written = PoseOf(b->Component->GetTransform());
}

// --- Impl: records ------------------------------------------------------------------------------

BodyRecord* PhysicsWorld::Impl::FindBodyFor(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        for (auto& component : t->GetGameObject().AllComponents())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get())) {
                auto it = BodyOf.find(body);
                if (it != BodyOf.end()) return it->second;
            }
    return nullptr;
}

// Also serves as a request to build: the flags are set before the early return, so calling it on a
// record without a Bullet body is fine. Velocity survives a rebuild because the component's
// RigidbodySync keeps it and BuildBody puts it back.
void PhysicsWorld::Impl::TeardownBody(BodyRecord& b) {
    b.NeedsBuild = true;
    Dirty = true;
    if (!b.Body) return;
    // Constraints and vehicles refer to the btRigidBody, so they let go of it before it is removed
    // and freed. The joints are marked to be made again with the new body.
    for (auto& j : Joints)
        if (j->Own == &b || j->Connected == &b) {
            TeardownJoint(*j);
            j->NeedsBuild = true;
        }
    for (BulletVehicle* vehicle : Vehicles)
        if (vehicle->IsBoundTo(b)) vehicle->Unbind();
    Dynamics.removeRigidBody(b.Body.get());
    // The body goes before its shape because it holds a raw pointer to it; the child shapes stay
    // with their collider records.
    b.Body.reset();
    b.Shape.reset();
    for (ColliderRecord* child : b.Children)
        child->InCompound = false;
    b.Children.clear();
}

void PhysicsWorld::Impl::BuildBody(BodyRecord& b) {
    if (b.Body) TeardownBody(b);
    b.Settings = BodySnapshot::Of(*b.Component);
    Pose objectPose = PoseOf(b.Component->GetTransform());
    btTransform frame = b.FrameFor(objectPose);
    // Child poses must be relative to the body frame, so world poses are multiplied by its
    // inverse. Without rotation, a body frame at x 10 and a collider at x 12 put the child at x 2.
    btTransform toBody = frame.inverse();

    auto compound = std::make_unique<btCompoundShape>();
    float friction = 0, restitution = 0;
    for (auto& c : Colliders) {
        if (c->Body != &b || c->Part.Trigger) continue;
        // Set even when there is no shape, so BuildStandalone does not pick the collider up and
        // Refresh does not try it again until something changes.
        c->Placed = true;
        if (!c->Shape.Shape) continue;
        compound->addChildShape(toBody * c->WorldPose().ToBtTransform() * c->Shape.Offset,
                                c->Shape.Shape.get());
        c->InCompound = true;
        // Appended in step with addChildShape, so a child index reported by Bullet is also the
        // index into Children.
        b.Children.push_back(c.get());
        // A Bullet body has one friction and one restitution, so the highest among its colliders
        // is used: parts with 0.2 and 0.6 give 0.6.
        friction = std::max(friction, c->Settings.Friction);
        restitution = std::max(restitution, c->Settings.Restitution);
    }
    bool kinematic = b.Settings.Kinematic;
    // Bullet takes mass 0 to mean immovable, which suits a kinematic body; the floor of 0.001
    // keeps a dynamic one movable when its mass is set to zero or less.
    float mass = kinematic ? 0.0f : std::max(b.Settings.Mass, 0.001f);
    btVector3 inertia(0, 0, 0);
    if (b.Children.empty()) {
        // A body without solid colliders still needs a shape and some inertia to move and turn.
        // The inertia is a tenth of the mass on each axis, so mass 10 gives 1.
        b.Shape = std::make_unique<btEmptyShape>();
        inertia = btVector3(1, 1, 1) * (mass * 0.1f);
    } else {
        if (!kinematic) compound->calculateLocalInertia(mass, inertia);
        b.Shape = std::move(compound);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.Shape.get(), inertia);
    info.m_startWorldTransform = frame;
    info.m_friction = b.Children.empty() ? 0.5f : friction;
    info.m_restitution = restitution;
    b.Body = std::make_unique<btRigidBody>(info);
    // The user pointer is a void*, and readers cast it back to RecordOwner*. It must be stored as
    // exactly that type, since a base class pointer may differ from the record's own address.
    b.Body->setUserPointer(static_cast<RecordOwner*>(&b));
    // A body at rest sleeps until something touches or moves it; one that game code moves by its
    // transform never does, so the bodies it pushes see it move.
    if (kinematic) {
        b.Body->setActivationState(DISABLE_DEACTIVATION);
        b.Body->setCollisionFlags(b.Body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    Dynamics.addRigidBody(b.Body.get(), MovingGroup, AllGroups);
    // Follows addRigidBody because adding a body gives it the world's gravity, which would undo
    // the zero gravity of a body with UseGravity off.
    b.SettingsApplied = false; // a new body takes every setting
    ApplyBodySettings(b);
    const RigidbodySync& sync = PhysicsWorld::SyncOf(*b.Component);
    b.Body->setLinearVelocity(ToBt(sync.Velocity));
    b.Body->setAngularVelocity(ToBt(sync.AngularVelocity));
    b.Written = objectPose;
    b.NeedsBuild = false;
    ++b.Build;
}

// Applies settings that can change on a live body and returns before waking it when nothing
// differs, so calling it each step does not keep bodies awake. SettingsApplied false forces every
// group, whatever the stored values are. Body must not be null.
void PhysicsWorld::Impl::ApplyBodySettings(BodyRecord& b) {
    const Rigidbody& rb = *b.Component;
    btRigidBody& body = *b.Body;
    if (b.SettingsApplied && rb.Drag == b.Drag && rb.AngularDrag == b.AngularDrag &&
        rb.UseGravity == b.UseGravity && rb.Constraints == b.Constraints)
        return;
    body.activate(); // a sleeping body wakes to a new setting
    if (rb.Drag != b.Drag || rb.AngularDrag != b.AngularDrag || !b.SettingsApplied) {
        b.Drag = rb.Drag;
        b.AngularDrag = rb.AngularDrag;
        body.setDamping(BulletDamping(rb.Drag, StepSeconds), BulletDamping(rb.AngularDrag, StepSeconds));
    }
    if (rb.UseGravity != b.UseGravity || !b.SettingsApplied) {
        b.UseGravity = rb.UseGravity;
        // The flag keeps later changes of world gravity away from this body, but the body also
        // stores its own gravity, so that is set as well.
        body.setFlags(rb.UseGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                    : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.UseGravity ? Dynamics.getGravity() : btVector3(0, 0, 0));
    }
    if (rb.Constraints != b.Constraints || !b.SettingsApplied) {
        b.Constraints = rb.Constraints;
        auto free = [&](RigidbodyConstraints flag) {
            return HasConstraint(rb.Constraints, flag) ? 0.0f : 1.0f;
        };
        // A factor of 0 blocks forces and impulses along that world axis: freezing Y alone gives
        // (1, 0, 1). It does not remove speed the body already has, hence the velocity resets
        // below.
        body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                       free(RigidbodyConstraints::FreezePositionY),
                                       free(RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                        free(RigidbodyConstraints::FreezeRotationY),
                                        free(RigidbodyConstraints::FreezeRotationZ)));
        if (HasConstraint(rb.Constraints, RigidbodyConstraints::FreezePosition))
            body.setLinearVelocity({0, 0, 0});
        if (HasConstraint(rb.Constraints, RigidbodyConstraints::FreezeRotation))
            body.setAngularVelocity({0, 0, 0});
    }
    b.SettingsApplied = true;
}

void PhysicsWorld::Impl::DestroyStandalone(ColliderRecord& c) {
    if (!c.Standalone) return;
    Dynamics.removeCollisionObject(c.Standalone.get());
    c.Standalone.reset();
}

// Makes the collision object for a collider outside any compound: a trigger, or solid static
// geometry. A collider without a shape is marked placed and gets no object.
void PhysicsWorld::Impl::BuildStandalone(ColliderRecord& c) {
    DestroyStandalone(c);
    c.Placed = true;
    if (!c.Shape.Shape) return;
    Pose pose = c.WorldPose();
    bool moving = c.Body != nullptr;
    int group = moving ? MovingGroup : StaticGroup;
    // Static objects leave their own group out of the mask, so Bullet forms no pairs between
    // pieces of scenery that cannot move.
    int mask = moving ? AllGroups : AllGroups ^ StaticGroup;
    if (c.Part.Trigger) {
        c.Standalone = std::make_unique<btCollisionObject>();
        c.Standalone->setCollisionShape(c.Shape.Shape.get());
        // NO_CONTACT_RESPONSE keeps overlaps reported without pushing anything. A trigger under a
        // body is kinematic because SyncIn carries it along with its transform.
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                    (moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
        c.Standalone->setCollisionFlags(flags);
        c.Standalone->setWorldTransform(pose.ToBtTransform() * c.Shape.Offset);
        c.Standalone->setActivationState(DISABLE_DEACTIVATION);
        c.Standalone->setUserPointer(static_cast<RecordOwner*>(&c));
        Dynamics.addCollisionObject(c.Standalone.get(), group, mask);
    } else {
        // Static ground is a body of mass 0: the vehicle's wheels push only against bodies.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.Shape.Shape.get());
        info.m_startWorldTransform = pose.ToBtTransform() * c.Shape.Offset;
        info.m_friction = c.Settings.Friction;
        info.m_restitution = c.Settings.Restitution;
        auto body = std::make_unique<btRigidBody>(info);
        body->setUserPointer(static_cast<RecordOwner*>(&c));
        Dynamics.addRigidBody(body.get(), group, mask);
        c.Standalone = std::move(body);
    }
    // SyncIn compares against this pose to decide whether the collider has moved.
    c.LastPose = pose;
}

void PhysicsWorld::Impl::TeardownJoint(JointRecord& j) {
    if (!j.Constraint) return;
    Dynamics.removeConstraint(j.Constraint.get());
    j.Constraint.reset();
}

void PhysicsWorld::Impl::BuildJoint(JointRecord& j) {
    TeardownJoint(j);
    ConfigurableJoint& joint = *j.Component;
    Rigidbody* partner = joint.ConnectedBody.Get();
    // Leaves NeedsBuild set, so a later refresh tries again. A joint with no partner is not held
    // up: it is tied to Bullet's fixed body, whose frame is the world.
    if (!j.Own || !j.Own->Body || (partner && (!j.Connected || !j.Connected->Body)))
        return; // waits for its bodies
    btRigidBody& a = *j.Own->Body;
    btRigidBody& b = j.Connected ? *j.Connected->Body : btTypedConstraint::getFixedBody();
    const Transform& own = joint.GetTransform();

    if (joint.AutoConfigureConnectedAnchor) {
        Vector3 world = own.TransformPoint(joint.Anchor);
        joint.ConnectedAnchor = partner ? partner->GetTransform().InverseTransformPoint(world) : world;
    }
    // The rest rotation is taken once per partner and kept through rebuilds. If a limit is edited
    // while a trailer is turned 30 degrees, its angles still count from the first pose and 30 does
    // not become the new zero.
    if (!j.HasRest || j.RestPartner != partner) {
        btQuaternion partnerRotation =
            partner ? b.getWorldTransform().getRotation() : btQuaternion::getIdentity();
        j.RestRotation = partnerRotation.inverse() * a.getWorldTransform().getRotation();
        j.RestPartner = partner;
        j.HasRest = true;
    }
    // Bullet's frames start at the centre of mass and carry no scale. An anchor of 2 along Z with
    // scale 1.5 and a centre of mass at 1 gives 3 - 1 = 2.
    Vector3 anchorInA = Vector3::Scale(own.LossyScale(), joint.Anchor) - j.Own->Settings.CenterOfMass;
    Vector3 anchorInB = partner
                            ? Vector3::Scale(partner->GetTransform().LossyScale(), joint.ConnectedAnchor) -
                                  j.Connected->Settings.CenterOfMass
                            : joint.ConnectedAnchor;
    btTransform frameA(btQuaternion::getIdentity(), ToBt(anchorInA));
    // Placing the rest rotation in B's frame makes both frames line up in the rest pose, so the
    // angles read zero there and the limits are measured from it.
    btTransform frameB(j.RestRotation, ToBt(anchorInB));
    // Pitch sits in the middle of the rotation order: only the middle axis is limited to
    // +-90 degrees, and a trailer pitches little but may yaw far.
    j.Constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB, RO_YXZ);
    auto range = [](JointMotion motion, float low, float high, float& lo, float& hi) {
        if (motion == JointMotion::Locked)
            lo = hi = 0;
        else if (motion == JointMotion::Limited)
            lo = low, hi = high;
        else
            lo = 1, hi = -1; // lower above upper: free
    };
    const JointMotion linear[3] = {joint.XMotion, joint.YMotion, joint.ZMotion};
    for (int axis = 0; axis < 3; ++axis) {
        float lo, hi;
        range(linear[axis], -joint.LinearLimit, joint.LinearLimit, lo, hi);
        j.Constraint->setLimit(axis, lo, hi);
        // Corrects about 80% of the remaining position error per step, which keeps the anchors
        // close together under load.
        j.Constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
    }
    float lo, hi;
    range(joint.AngularXMotion, joint.LowAngularXLimit * DegToRad, joint.HighAngularXLimit * DegToRad, lo,
          hi);
    // Axes 3, 4 and 5 are rotation about X, Y and Z, limited in radians: 45 degrees becomes about
    // 0.785. X has separate low and high limits, the other two are symmetric.
    j.Constraint->setLimit(3, lo, hi);
    range(joint.AngularYMotion, -joint.AngularYLimit * DegToRad, joint.AngularYLimit * DegToRad, lo, hi);
    j.Constraint->setLimit(4, lo, hi);
    range(joint.AngularZMotion, -joint.AngularZLimit * DegToRad, joint.AngularZLimit * DegToRad, lo, hi);
    j.Constraint->setLimit(5, lo, hi);
    if (joint.AngularLimitSpring > 0)
        for (int axis : {3, 5}) {
            j.Constraint->enableSpring(axis, true);
            j.Constraint->setStiffness(axis, joint.AngularLimitSpring);
            j.Constraint->setDamping(axis, joint.AngularLimitDamper);
            j.Constraint->setEquilibriumPoint(axis, 0);
        }
    a.activate(); // a new joint pulls at both bodies, asleep or not
    b.activate();
    // Bullet's flag says whether to disable collision between the linked bodies, so
    // EnableCollision is inverted.
    Dynamics.addConstraint(j.Constraint.get(), !joint.EnableCollision);
    // Taken after ConnectedAnchor may have been rewritten above, so that write cannot look like an
    // edit to DetectChanges.
    j.Settings = JointSnapshot::Of(joint);
    j.OwnBuild = j.Own->Build;
    j.ConnectedBuild = j.Connected ? j.Connected->Build : 0;
    j.NeedsBuild = false;
}

void PhysicsWorld::Impl::BuildCharacter(CharacterRecord& ch) {
    const CharacterController& cc = *ch.Component;
    ch.Radius = std::max(0.05f, cc.Radius);
    ch.Height = std::max(cc.Height, 2 * ch.Radius);
    // Bullet's capsule height leaves out the round caps. Height 2 with radius 0.5 passes 1; height
    // 0.6 is first raised to 1.0 and passes 0, a plain sphere.
    ch.Shape = std::make_unique<btCapsuleShape>(ch.Radius, ch.Height - 2 * ch.Radius);
    ch.Object = std::make_unique<btCollisionObject>();
    ch.Object->setCollisionShape(ch.Shape.get());
    ch.Object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    ch.Object->setActivationState(DISABLE_DEACTIVATION);
    ch.Object->setUserPointer(static_cast<RecordOwner*>(&ch));
    ch.LastPose = ch.WorldPose();
    ch.Object->setWorldTransform(ch.LastPose.ToBtTransform());
    Dynamics.addCollisionObject(ch.Object.get(), MovingGroup, AllGroups);
}

// Points every vehicle at the current body of its chassis, or at none while the chassis has no
// body. A vehicle already bound to the right one is left alone.
void PhysicsWorld::Impl::BindVehicles() {
    for (BulletVehicle* vehicle : Vehicles) {
        auto it = BodyOf.find(vehicle->Chassis());
        BodyRecord* body = it == BodyOf.end() ? nullptr : it->second;
        if (!body || !body->Body)
            vehicle->Unbind();
        else if (!vehicle->IsBoundTo(*body))
            vehicle->Bind(*body);
    }
}

// --- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : Self(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, because the unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// The service pointer shares no ownership and keeps nothing alive, so it must not be used once the
// world has destroyed the system.
PhysicsWorld& PhysicsWorld::Install(World& world) {
    PhysicsWorld& physics = world.AddSystem(std::make_unique<PhysicsWorld>());
    // The world owns the system; the service entry only points at it.
    world.Provide<PhysicsScene>(std::shared_ptr<PhysicsScene>(std::shared_ptr<void>(), &physics));
    return physics;
}

void PhysicsWorld::FixedStep(float dt) {
    Self->Step(dt);
}

// Brings Bullet up to date without simulating. DetectChanges must come first, since Impl::Refresh
// returns at once unless something has raised Dirty.
void PhysicsWorld::Refresh() {
    Self->DetectChanges();
    Self->Refresh();
}

btDiscreteDynamicsWorld& PhysicsWorld::Native() {
    return Self->Dynamics;
}

long PhysicsWorld::StepCount() const {
    return Self->Steps;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (Self->BodyOf.count(&body)) return;
    auto record = std::make_unique<BodyRecord>();
    record->Component = &body;
    record->Order = Self->NextOrder++;
    // The map's raw pointer stays valid when Bodies grows, because the vector moves the
    // unique_ptrs and not the records.
    Self->BodyOf[&body] = record.get();
    Self->Bodies.push_back(std::move(record));
    // Colliders placed earlier may belong to this body now: one that was static before its parent
    // got a Rigidbody has to move into the new compound.
    Self->Dirty = Self->AttachmentsDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    auto it = Self->BodyOf.find(&body);
    if (it == Self->BodyOf.end()) return;
    BodyRecord* record = it->second;
    Self->TeardownBody(*record);
    // The record is about to be freed, so its colliders and joints must forget it. The colliders
    // are placed again on the next refresh, under a body further up or as static ones.
    for (auto& c : Self->Colliders)
        if (c->Body == record) {
            Self->DestroyStandalone(*c);
            c->Body = nullptr;
            c->Placed = false;
            c->InCompound = false;
        }
    for (auto& j : Self->Joints) {
        if (j->Own == record) j->Own = nullptr;
        if (j->Connected == record) j->Connected = nullptr;
    }
    Self->BodyOf.erase(it);
    EraseRecord(Self->Bodies, [record](auto& b) { return b.get() == record; });
    Self->Dirty = Self->AttachmentsDirty = true;
}

void PhysicsWorld::Add(Collider& collider) {
    if (Self->ColliderOf.count(&collider)) return;
    auto record = std::make_unique<ColliderRecord>();
    record->Component = &collider;
    // The body object stays null until Refresh has found the owner.
    record->Part = {Self->NextOrder++, &collider, &collider.GetGameObject(), nullptr, collider.IsTrigger};
    Self->ColliderOf[&collider] = record.get();
    Self->Colliders.push_back(std::move(record));
    Self->Dirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    auto it = Self->ColliderOf.find(&collider);
    if (it == Self->ColliderOf.end()) return;
    ColliderRecord* record = it->second;
    // The compound points at this collider's shape, so the whole body is torn down before the
    // record frees it; the next refresh rebuilds it from the remaining colliders.
    if (record->InCompound && record->Body) Self->TeardownBody(*record->Body);
    Self->DestroyStandalone(*record);
    Self->Contacts.Forget(record->Part.Order);
    Self->ColliderOf.erase(it);
    EraseRecord(Self->Colliders, [record](auto& c) { return c.get() == record; });
    Self->Dirty = true;
}

void PhysicsWorld::Add(ConfigurableJoint& joint) {
    for (auto& j : Self->Joints)
        if (j->Component == &joint) return;
    auto record = std::make_unique<JointRecord>();
    record->Component = &joint;
    record->Order = Self->NextOrder++;
    Self->Joints.push_back(std::move(record));
    Self->Dirty = true;
}

void PhysicsWorld::Remove(ConfigurableJoint& joint) {
    // The constraint leaves Dynamics before the record that owns it is erased. Nothing else is
    // built from a joint, so Dirty is not needed.
    for (auto& j : Self->Joints)
        if (j->Component == &joint) Self->TeardownJoint(*j);
    EraseRecord(Self->Joints, [&joint](auto& j) { return j->Component == &joint; });
}

void PhysicsWorld::Add(CharacterController& character) {
    for (auto& ch : Self->Characters)
        if (ch->Component == &character) return;
    auto record = std::make_unique<CharacterRecord>();
    record->Component = &character;
    record->Part = {Self->NextOrder++, nullptr, &character.GetGameObject(), nullptr, false};
    Self->Characters.push_back(std::move(record));
    Self->Dirty = true;
}

void PhysicsWorld::Remove(CharacterController& character) {
    for (auto& ch : Self->Characters)
        if (ch->Component == &character) {
            if (ch->Object) Self->Dynamics.removeCollisionObject(ch->Object.get());
            Self->Contacts.Forget(ch->Part.Order);
        }
    EraseRecord(Self->Characters, [&character](auto& ch) { return ch->Component == &character; });
}

namespace {
// The closest hit on the asked layers, resolved to the collider part of a compound body.
struct EngineRayCallback : btCollisionWorld::ClosestRayResultCallback {
    EngineRayCallback(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), Mask(mask), Triggers(triggers) {
        // Bullet's default convex ray test is approximate, badly so on large boxes.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Drops objects without contact response early when triggers are not wanted. Layers are
    // checked later, per hit, because the parts of one compound can be on different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return Triggers || object->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        auto* owner = static_cast<const RecordOwner*>(result.m_collisionObject->getUserPointer());
        // For a compound Bullet puts the child index in m_triangleIndex; -1 stands for a hit
        // without shape information.
        int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const Participant* part = owner ? owner->PartAt(index) : nullptr;
        // Returning the current fraction ignores the hit without shortening the ray: a filtered
        // part at 0.3 does not hide a wall at 0.6.
        if (!part || !(Mask & PhysicsLayers::MaskOf(part->Object->Layer)) || (!Triggers && part->Trigger))
            return m_closestHitFraction;
        // Bullet reports hits no farther than the closest so far, so Hit and the fraction stored
        // by the base class describe the same hit.
        Hit = part;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int Mask;
    bool Triggers;
    const Participant* Hit = nullptr;
};
} // namespace

// Settles pending edits and poses before testing. Forces that SyncIn hands over here stay in
// Bullet's accumulators until the next step. On a miss, hit is left untouched.
bool PhysicsWorld::Raycast(const RayQuery& query, RaycastHit& hit) {
    Refresh();
    Self->SyncIn();
    btVector3 from = ToBt(query.Origin);
    btVector3 to = ToBt(query.Origin + query.Direction * query.MaxDistance);
    EngineRayCallback callback(from, to, query.LayerMask, query.Triggers == TriggerQuery::Collide);
    Self->Dynamics.rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.Hit) return false;
    hit.Point = FromBt(callback.m_hitPointWorld);
    hit.Normal = FromBt(callback.m_hitNormalWorld.normalized());
    // The fraction is a share of the whole ray, so 0.25 of a MaxDistance of 40 is 10. This is a
    // true distance only if Direction has length 1.
    hit.Distance = callback.m_closestHitFraction * query.MaxDistance;
    // The part made for a CharacterController has a null Source, so a hit on it gives HitObject
    // but no collider.
    hit.HitCollider = callback.Hit->Source;
    hit.HitObject = callback.Hit->Object;
    return true;
}

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& character, Vector3 motion, bool& grounded) {
    for (auto& ch : Self->Characters)
        if (ch->Component == &character) return Self->MoveCharacter(*ch, motion, grounded);
    grounded = false;
    return CollisionFlags::None;
}

std::unique_ptr<RaycastVehicle> PhysicsWorld::CreateVehicle(Rigidbody& chassis) {
    return std::make_unique<BulletVehicle>(*Self, chassis);
}

Rigidbody* PhysicsWorld::AttachedRigidbody(const Collider& collider) const {
    // Searches the hierarchy and not the collider's record, so the answer is right even before a
    // refresh has attached the collider.
    BodyRecord* body = Self->FindBodyFor(collider);
    return body ? body->Component : nullptr;
}

Vector3 PhysicsWorld::Gravity() const {
    return FromBt(Self->Dynamics.getGravity());
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    Self->Dynamics.setGravity(ToBt(gravity));
    // Bullet passes new gravity on to awake bodies alone, so sleeping ones are set here. They are
    // not woken, and feel it once something activates them.
    for (auto& b : Self->Bodies)
        if (b->Body && b->UseGravity) b->Body->setGravity(ToBt(gravity));
}

} // namespace engine
