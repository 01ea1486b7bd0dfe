#pragma once
// A physics world with flat ground and helpers to build and drive the game's vehicles.

#include "../platform/physics/PhysicsFixture.h"

#include "vehicles/TrailerController.h"
#include "vehicles/TruckController.h"
#include "vehicles/VehicleBuilder.h"
#include "vehicles/VehicleData.h"

#include <cmath>
#include <functional>

namespace testsupport {

class DrivingFixture : public PhysicsFixture {
protected:
    game::TruckController& Truck(int id, engine::Vector3 at = {}, float yawDegrees = 0) {
        engine::GameObject& truck = game::VehicleBuilder::BuildTruck(World, game::VehicleData::Truck(id),
                                                                     "Truck" + std::to_string(id));
        truck.GetTransform().LocalPosition = at;
        truck.GetTransform().LocalRotation = engine::Quaternion::AngleAxis(yawDegrees, engine::Vector3::Up());
        auto& controller = *truck.GetComponent<game::TruckController>();
        controller.Source = game::TruckController::InputSource::Direct;
        return controller;
    }
    // Drives with these controls until the condition holds or the time runs out; returns the
    // simulated seconds it took, or a negative number when it never held.
    float DriveUntil(game::TruckController& truck, game::VehicleControls controls,
                     const std::function<bool()>& done, float maxSeconds) {
        truck.DirectControls = controls;
        for (int step = 0; step < static_cast<int>(maxSeconds / Step); ++step) {
            if (done()) return static_cast<float>(step) * Step;
            Steps(1);
        }
        return done() ? maxSeconds : -1.0f;
    }
    static game::VehicleControls Pedals(float throttle, float brake, float steer = 0) {
        game::VehicleControls c;
        c.Throttle = throttle;
        c.Brake = brake;
        c.Steer = steer;
        return c;
    }
    static float Yaw(const engine::Transform& t) {
        engine::Vector3 f = t.Forward();
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    }
};

} // namespace testsupport
