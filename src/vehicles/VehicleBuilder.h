#pragma once
// Builds a truck or a trailer from its settings as scene objects: the body with its colliders and
// controller, and low-poly visuals of a colour each (cab, chassis, bed, wheels, lamps). The
// origin of a built vehicle is on the ground between its wheels; place it there.
//
// A truck: Rigidbody, TruckController, children "Chassis", "Cab", "Bed", "Wheel0".., the lamp
// groups "IndicatorLeft", "IndicatorRight", "Headlights" and "Lights" (inactive), the sound
// group "All Audio Sources", and for a trailer truck "CouplingPoint" at the coupling ray's start.
// A trailer: Rigidbody, TrailerController, ConfigurableJoint at the kingpin (not connected),
// "AttachPoint" (a small trigger tagged "Trailer" at the kingpin), "WheelColliders", wheels.

#include "vehicles/TrailerSettings.h"
#include "vehicles/TruckSettings.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace game {

class VehicleBuilder {
public:
    static engine::GameObject& BuildTruck(engine::World& world, const TruckSettings& settings,
                                          const std::string& name, engine::Transform* parent = nullptr);
    static engine::GameObject& BuildTrailer(engine::World& world, const TrailerSettings& settings,
                                            const std::string& name, engine::Transform* parent = nullptr);

    static constexpr const char* CouplingPointName = "CouplingPoint";
    static constexpr const char* AttachPointName = "AttachPoint";
    static constexpr const char* TrailerTag = "Trailer";
};

} // namespace game
