#pragma once
// Turns a vehicle's suspension settings into the setup of one raycast wheel.

#include "platform/physics/RaycastVehicle.h"
#include "platform/vehicles/TruckSettings.h"

namespace engine {

// The wheel's top sits where the wheel touches the ground at rest when the vehicle's origin is
// at ground level, given the sag under an even load on wheelCount wheels. Position.x and z are
// left for the caller.
WheelSetup MakeWheelSetup(const SuspensionSettings& suspension, float radius, int wheelCount);

} // namespace engine
