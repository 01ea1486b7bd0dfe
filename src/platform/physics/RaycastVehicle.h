#pragma once
// Wheels of a body modelled as suspension rays: each wheel casts down, springs the chassis and
// passes drive, brake and side grip to the ground. The physics world makes one for a body
// (PhysicsScene::CreateVehicle); the driving layer sets its inputs before each step.

#include "platform/engine/Math.h"

namespace engine {

struct WheelSetup {
    Vector3 Position; // suspension top at rest, metres, in the chassis object's local space
    float Radius = 0.5f;
    float SuspensionRestLength = 0.35f;  // metres from the top to the wheel centre, unloaded
    float MaxTravel = 0.3f;              // metres of compression
    float Stiffness = 30.0f;             // per kilogram of chassis: N/m per kg
    float CompressionDamping = 3.3f;     // per kilogram
    float RelaxationDamping = 5.5f;      // per kilogram
    float MaxSuspensionForce = 60000.0f; // N
    float FrictionSlip = 1.2f;           // grip: maximum friction impulse per load
    float RollInfluence = 0.1f;          // 0 keeps the body flat in turns, 1 is physical
    bool Steered = false;
    bool Driven = false;
};

struct WheelState {
    bool InContact = false;
    float SuspensionLength = 0; // metres, current
    float RotationRadians = 0;  // spin about the axle, for visuals
    float SteeringRadians = 0;
    Vector3 ContactPoint; // world, valid while in contact
    Vector3 Centre;       // world position of the wheel centre
};

class RaycastVehicle {
public:
    virtual ~RaycastVehicle() = default;

    // Adds a wheel; returns its index.
    virtual int AddWheel(const WheelSetup& setup) = 0;
    virtual int WheelCount() const = 0;
    virtual void SetSteering(int wheel, float radians) = 0;    // positive turns right
    virtual void SetEngineForce(int wheel, float newtons) = 0; // positive drives forward
    // Braking force in newtons; acts only on a wheel whose engine force is 0.
    virtual void SetBrake(int wheel, float newtons) = 0;
    // The wheel as the last physics step left it.
    virtual WheelState Wheel(int wheel) const = 0;
    // Speed along the chassis' forward axis, km/h; negative when rolling backwards.
    virtual float ForwardSpeedKmh() const = 0;
};

} // namespace engine
