#pragma once
// The physics world over Bullet: a world system that steps the simulation once per fixed step
// (so never at time scale 0), syncs transforms both ways, and reports trigger and collision
// events to the components of the objects involved. It is also the world's PhysicsScene, the
// service the physics components register with. Headless and windowed runs use it alike.

#include "platform/engine/World.h"
#include "platform/physics/PhysicsScene.h"

#include <memory>

class btDiscreteDynamicsWorld;

namespace engine {

class PhysicsWorld final : public WorldSystem, public PhysicsScene {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // Adds a physics world to the world as a system and as its PhysicsScene service.
    static PhysicsWorld& Install(World& world);

    void FixedStep(float dt) override;

    void Add(Rigidbody& body) override;
    void Remove(Rigidbody& body) override;
    void Add(Collider& collider) override;
    void Remove(Collider& collider) override;
    void Add(ConfigurableJoint& joint) override;
    void Remove(ConfigurableJoint& joint) override;
    void Add(CharacterController& character) override;
    void Remove(CharacterController& character) override;

    bool Raycast(const RayQuery& query, RaycastHit& hit) override;
    CollisionFlags MoveCharacter(CharacterController& character, Vector3 motion, bool& grounded) override;
    std::unique_ptr<RaycastVehicle> CreateVehicle(Rigidbody& chassis) override;
    Rigidbody* AttachedRigidbody(const Collider& collider) const override;
    Vector3 Gravity() const override;
    void SetGravity(Vector3 gravity) override;

    // Builds what changed since the last step (new, removed or edited components) now.
    void Refresh();
    // The Bullet world itself, for benchmarks that step it bare.
    btDiscreteDynamicsWorld& Native();
    long StepCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> Self;
};

} // namespace engine
