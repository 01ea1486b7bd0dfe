#pragma once
// The inside of PhysicsWorld: the Bullet world, the records of every registered component, and
// the steps of one physics step (refresh, sync in, simulate, sync out, events).

#include "platform/backends/bullet/ContactTracker.h"
#include "platform/backends/bullet/PhysicsRecords.h"
#include "platform/backends/bullet/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class BulletVehicle;

// Collision filter groups: static things never test against each other.
enum FilterGroup : int { MovingGroup = 1, StaticGroup = 2, AllGroups = -1 };

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Bullet's pools of contact manifolds and collision algorithms, made whole up front: a level
    // has tens of contacts, not the 4,096 of each that Bullet reserves by default (4 MB). More
    // come from the heap when a pool runs out.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo sizes;
        sizes.m_defaultMaxPersistentManifoldPoolSize = 512;
        sizes.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return sizes;
    }
    btDefaultCollisionConfiguration Configuration{PoolSizes()};
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btGhostPairCallback GhostPairs;
    btDiscreteDynamicsWorld Dynamics{&Dispatcher, &Broadphase, &Solver, &Configuration};

    std::uint64_t NextOrder = 1;
    bool Dirty = false;            // something to build or rebuild at the next refresh
    bool AttachmentsDirty = false; // bodies came or went: colliders look for their body again
    long Steps = 0;
    float StepSeconds = 0.02f; // length of the last step; turns brake forces into impulses
    std::vector<std::unique_ptr<BodyRecord>> Bodies;
    std::vector<std::unique_ptr<ColliderRecord>> Colliders;
    std::vector<std::unique_ptr<JointRecord>> Joints;
    std::vector<std::unique_ptr<CharacterRecord>> Characters;
    std::vector<BulletVehicle*> Vehicles;
    std::unordered_map<const Rigidbody*, BodyRecord*> BodyOf;
    std::unordered_map<const Collider*, ColliderRecord*> ColliderOf;
    ContactTracker Contacts;

    // One physics step.
    void Step(float dt);
    void Refresh();
    void SyncIn();
    void SyncOut();

    // Records.
    BodyRecord* FindBodyFor(const Collider& collider) const;
    void TeardownBody(BodyRecord& body);
    void BuildBody(BodyRecord& body);
    void ApplyBodySettings(BodyRecord& body);
    void DestroyStandalone(ColliderRecord& collider);
    void BuildStandalone(ColliderRecord& collider);
    void TeardownJoint(JointRecord& joint);
    void BuildJoint(JointRecord& joint);
    void BuildCharacter(CharacterRecord& character);
    void DetectChanges();
    void BindVehicles();

    CollisionFlags MoveCharacter(CharacterRecord& character, Vector3 motion, bool& grounded);
};

} // namespace engine
