/*
 * Gives a test its own world with physics installed, builds simple objects in it and advances it
 * by fixed frames. A test places objects with the builders, calls Steps, then reads transforms,
 * bodies or recorded events. An object built with just a collider acts as static scenery, while
 * one that also has a Rigidbody is moved by the simulation. Box sizes are full extents in metres,
 * centred on the object's position.
 */
#pragma once
// A world with a physics world and nothing else, and a few builders for test scenes.

#include "platform/backends/bullet/PhysicsWorld.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float Step = 0.02f;

    engine::World World;
    // Must stay declared after World: members are initialised in order of declaration, and Install
    // needs a constructed world.
    engine::PhysicsWorld& Physics = engine::PhysicsWorld::Install(World);

    // Runs whole physics steps: one frame of 0.02 s each.
    void Steps(int count) {
        // Each pass is a frame, not necessarily a physics step: at time scale 0 the frames still
        // run while the physics step count stands still.
        for (int i = 0; i < count; ++i)
            World.Tick(Step);
    }
    engine::GameObject& StaticBox(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                                  bool trigger = false) {
        engine::GameObject& object = World.CreateGameObject(name);
        object.GetTransform().LocalPosition = position;
        object.AddComponent<engine::BoxCollider>(size).IsTrigger = trigger;
        return object;
    }
    // A 1 m thick slab centred at y -0.5, so its top face is at y 0 and resting heights can be
    // read directly.
    engine::GameObject& Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
    engine::GameObject& BodyBox(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                                float mass = 1.0f) {
        engine::GameObject& object = StaticBox(name, position, size);
        object.AddComponent<engine::Rigidbody>(mass);
        return object;
    }
    engine::GameObject& Ball(const std::string& name, engine::Vector3 position, float radius,
                             float mass = 1.0f) {
        engine::GameObject& object = World.CreateGameObject(name);
        object.GetTransform().LocalPosition = position;
        object.AddComponent<engine::SphereCollider>(radius);
        object.AddComponent<engine::Rigidbody>(mass);
        return object;
    }
};

// Records the physics events an object receives, as "Kind:other" entries, one per call.
class EventSpy : public engine::Component {
public:
    std::vector<std::string> Events;
    // Matches the whole entry, so "Enter:Box" does not count "Enter:Box2". Entries hold the other
    // object's name, not its tag, and objects that share a name are counted together.
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : Events)
            n += e == entry;
        return n;
    }
    void OnTriggerEnter(engine::GameObject& other) override { Events.push_back("Enter:" + other.Name); }
    void OnTriggerStay(engine::GameObject& other) override { Events.push_back("Stay:" + other.Name); }
    void OnTriggerExit(engine::GameObject& other) override { Events.push_back("Exit:" + other.Name); }
    void OnCollisionEnter(engine::GameObject& other) override { Events.push_back("Hit:" + other.Name); }
};

} // namespace testsupport
