#pragma once
// What makes one truck: mass, engine, gearbox, brakes, suspension, steering, axles, looks and
// the coupling point of a trailer truck. The member defaults are the built-in truck that a
// missing or damaged data file falls back to; VehicleData reads the files.

#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace game {

struct AxleSettings {
    float Z = 0;            // metres along the truck, from its origin (forward positive)
    float HalfTrack = 1.0f; // metres from the centre line to each wheel
    bool Steered = false;
    bool Driven = false;
};

// The suspension of every wheel of a vehicle. Stiffness is per kilogram of chassis (N/m per kg)
// as Bullet's raycast vehicle counts it; damping is given as a fraction of critical damping.
struct SuspensionSettings {
    float RestLength = 0.45f; // metres from the top to the wheel centre, unloaded
    float Travel = 0.30f;     // metres
    float Stiffness = 30.0f;
    float CompressionDamping = 0.3f; // fraction of critical
    float RelaxationDamping = 0.5f;  // fraction of critical
    float MaxForce = 60000.0f;       // N per wheel; Bullet's default of 6000 is far too low for a truck
    float FrictionSlip = 1.2f;
    float RollInfluence = 0.1f;
};

// The shape of the cab, for the looks only: a flat front, a flat front with a sleeper box and
// air deflector on the roof, or a bonnet ahead of the cab.
enum class CabStyle { Flat, Sleeper, Bonnet };

struct TruckSettings {
    std::string Name = "Truck";

    // Body
    float Mass = 7000.0f;                         // kg
    engine::Vector3 CenterOfMass{0, 0.55f, 0.4f}; // metres, local
    float Width = 2.4f;                           // metres
    float ChassisLength = 7.2f;                   // metres, centred on the origin
    float ChassisTop = 1.15f;                     // metres above the ground at rest
    float CabLength = 2.3f;
    float CabHeight = 2.0f; // above the chassis top
    float BedLength = 4.4f; // 0 for a tractor unit with a coupling instead of a bed
    float BedHeight = 0.8f;
    engine::Color CabColor{0.85f, 0.15f, 0.12f, 1};
    engine::Color ChassisColor{0.2f, 0.2f, 0.22f, 1};
    engine::Color BedColor{0.55f, 0.42f, 0.3f, 1};
    engine::Color WheelColor{0.08f, 0.08f, 0.08f, 1};
    // Looks only: parts without colliders, so they change nothing in the driving.
    CabStyle Cab = CabStyle::Flat;
    engine::Color TrimColor{0.8f, 0.8f, 0.82f, 1}; // bumper, grille, mirror arms, tanks
    int ExhaustStacks = 1;                         // 0 to 2, behind the cab
    bool RoofLights = false;                       // a row of lamps on the cab roof

    // Engine and gearbox
    float MaxTorque = 1500.0f; // N m at the crank
    float IdleRpm = 700.0f;
    float PeakTorqueRpm = 1400.0f;
    float MaxRpm = 2600.0f;
    std::vector<float> GearRatios{6.0f, 3.9f, 2.6f, 1.8f, 1.3f, 1.0f};
    float ReverseRatio = 6.0f;
    float FinalDrive = 4.1f;
    float Efficiency = 0.85f;
    float UpshiftRpm = 2200.0f;
    float DownshiftRpm = 1100.0f;
    float ShiftSeconds = 0.3f; // drive is cut while a gear changes
    float MaxSpeedKmh = 90.0f;
    float ReverseMaxSpeedKmh = 15.0f;

    // Brakes
    float BrakeForce = 9000.0f;       // N per wheel at a full pedal
    float HandbrakeForce = 20000.0f;  // N per rear wheel
    float RollingResistance = 0.012f; // fraction of the weight, when coasting

    // Wheels, steering and suspension
    float WheelRadius = 0.52f;
    float WheelWidth = 0.4f;
    std::vector<AxleSettings> Axles{
        {2.6f, 1.0f, true, false}, {-1.7f, 1.0f, false, true}, {-3.0f, 1.0f, false, true}};
    SuspensionSettings Suspension;
    float MaxSteerAngle = 35.0f;       // degrees at a standstill
    float HighSpeedSteerAngle = 10.0f; // degrees at SteerReferenceKmh and above
    float SteerReferenceKmh = 80.0f;
    // Full lock per second from a key, at a standstill; a stick turns the wheels faster by the
    // controller's AnalogSteerShare. A heavier truck steers slower.
    float SteerRate = 2.2f;
    // m/s² sideways: at speed, a steer key held down turns the truck no tighter than this (a
    // key is all or nothing, and full lock at 60 km/h asked the tyres for 1.6 g and slid).
    float KeySteerGrip = 4.5f;

    // Coupling of a trailer truck
    bool HasCoupling = false;
    engine::Vector3 CouplingPoint{0, 1.25f, -2.2f}; // metres, local: where the coupling ray starts
};

} // namespace game
