#pragma once
// A raycast vehicle over Bullet's btRaycastVehicle. Its wheels keep their setup and inputs
// while the chassis body is rebuilt; the physics world binds them to the current btRigidBody.
// The wheel rays skip triggers, so wheels never drive on top of a trigger zone.

#include "platform/backends/bullet/PhysicsWorld.h"
#include "platform/engine/Ref.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cstdint>
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

namespace engine {

struct BodyRecord;

class BulletVehicle final : public RaycastVehicle {
public:
    BulletVehicle(PhysicsWorld::Impl& owner, Rigidbody& chassis);
    ~BulletVehicle() override;

    int AddWheel(const WheelSetup& setup) override;
    int WheelCount() const override { return static_cast<int>(Wheels.size()); }
    void SetSteering(int wheel, float radians) override;
    void SetEngineForce(int wheel, float newtons) override;
    void SetBrake(int wheel, float newtons) override;
    WheelState Wheel(int wheel) const override;
    float ForwardSpeedKmh() const override;

    // Used by the physics world.
    Rigidbody* Chassis() const { return ChassisBody.Get(); }
    bool IsBoundTo(const BodyRecord& body) const;
    void Bind(BodyRecord& body);
    void Unbind();
    void Detach(); // the world goes away first

private:
    struct WheelInput {
        float Steering = 0, EngineForce = 0, Brake = 0;
    };
    void AddNativeWheel(const WheelSetup& setup);
    void ApplyInputs(int wheel);
    void KeepAwakeWhileDriven();

    PhysicsWorld::Impl* Owner;
    Ref<Rigidbody> ChassisBody;
    std::vector<WheelSetup> Wheels;
    std::vector<WheelInput> Inputs;
    BodyRecord* BoundBody = nullptr;
    std::uint64_t BoundBuild = 0;
    Vector3 BoundCenterOfMass;
    btRaycastVehicle::btVehicleTuning Tuning;
    std::unique_ptr<btVehicleRaycaster> Raycaster;
    std::unique_ptr<btRaycastVehicle> Native;
};

} // namespace engine
