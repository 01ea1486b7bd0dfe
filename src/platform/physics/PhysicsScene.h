#pragma once
// The physics world as the physics components see it: they register while enabled, and ask it
// for ray casts, character moves and vehicles. A backend implements it and provides it as a
// service of the world; game code uses the components and Physics instead.

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

#include <memory>

namespace engine {

class World;

struct RayQuery {
    Vector3 Origin;
    Vector3 Direction; // unit length
    float MaxDistance = 0;
    int LayerMask = PhysicsLayers::DefaultRaycastLayers;
    TriggerQuery Triggers = TriggerQuery::Collide;
};

class PhysicsScene {
public:
    virtual ~PhysicsScene() = default;

    // The world's physics, or nullptr when it runs without one.
    static PhysicsScene* Of(const World& world);

    virtual void Add(Rigidbody& body) = 0;
    virtual void Remove(Rigidbody& body) = 0;
    virtual void Add(Collider& collider) = 0;
    virtual void Remove(Collider& collider) = 0;
    virtual void Add(ConfigurableJoint& joint) = 0;
    virtual void Remove(ConfigurableJoint& joint) = 0;
    virtual void Add(CharacterController& character) = 0;
    virtual void Remove(CharacterController& character) = 0;

    virtual bool Raycast(const RayQuery& query, RaycastHit& hit) = 0;
    virtual CollisionFlags MoveCharacter(CharacterController& character, Vector3 motion, bool& grounded) = 0;
    // Wheels for a registered body; they live as long as the returned object.
    virtual std::unique_ptr<RaycastVehicle> CreateVehicle(Rigidbody& chassis) = 0;
    virtual Rigidbody* AttachedRigidbody(const Collider& collider) const = 0;
    virtual Vector3 Gravity() const = 0;
    virtual void SetGravity(Vector3 gravity) = 0;

protected:
    static RigidbodySync& SyncOf(Rigidbody& body) { return body.Sync; }
};

} // namespace engine
