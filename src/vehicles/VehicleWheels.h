#pragma once
// Wheel helpers shared by trucks and trailers: the raycast wheel setup from suspension settings,
// and the wheel visuals placed where the simulated wheels are.

#include "platform/engine/GameObject.h"
#include "platform/physics/RaycastVehicle.h"
#include "vehicles/TruckSettings.h"

namespace game {

// The wheel's top sits where the wheel touches the ground at rest when the vehicle's origin is
// at ground level, given the sag under an even load on wheelCount wheels. Position.x and z are
// left for the caller.
engine::WheelSetup MakeWheelSetup(const SuspensionSettings& suspension, float radius, int wheelCount);

// Moves each visual (one per wheel, in wheel order; empty ones skipped) to its wheel's centre,
// turned by the body's rotation, the wheel's steering and its spin.
void PlaceWheelVisuals(const engine::RaycastVehicle& wheels,
                       const std::vector<engine::Ref<engine::GameObject>>& visuals, engine::Quaternion body);

} // namespace game
