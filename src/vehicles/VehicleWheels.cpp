/*
 * Turns suspension settings into the numbers the raycast wheels simulate with, and copies the
 * simulated wheel poses back onto the visible wheels.
 */
#include "vehicles/VehicleWheels.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace engine;

namespace {
constexpr float RadToDeg = 180.0f / 3.14159265358979f;
}

WheelSetup MakeWheelSetup(const SuspensionSettings& s, float radius, int wheelCount) {
    WheelSetup w;
    w.Radius = radius;
    w.SuspensionRestLength = s.RestLength;
    w.MaxTravel = s.Travel;
    w.Stiffness = s.Stiffness;
    // The setting is a share of critical damping, 2 * sqrt(stiffness): at stiffness 25 a share of
    // 0.3 gives 3.
    w.CompressionDamping = s.CompressionDamping * 2.0f * std::sqrt(s.Stiffness);
    w.RelaxationDamping = s.RelaxationDamping * 2.0f * std::sqrt(s.Stiffness);
    w.MaxSuspensionForce = s.MaxForce;
    w.FrictionSlip = s.FrictionSlip;
    w.RollInfluence = s.RollInfluence;
    // Stiffness is per unit of vehicle mass, so mass cancels out: stiffness 50 on four wheels sags
    // 9.81 / 200, about 0.05 m.
    float sag = 9.81f / (s.Stiffness * static_cast<float>(std::max(1, wheelCount)));
    w.Position.y = radius + s.RestLength - sag;
    return w;
}

void PlaceWheelVisuals(const RaycastVehicle& wheels, const std::vector<Ref<GameObject>>& visuals,
                       Quaternion body) {
    int count = std::min(wheels.WheelCount(), static_cast<int>(visuals.size()));
    for (int i = 0; i < count; ++i) {
        GameObject* wheel = visuals[static_cast<size_t>(i)].Get();
        if (!wheel) continue;
        WheelState state = wheels.Wheel(i);
        wheel->GetTransform().SetPosition(state.Centre);
        // Spin applies first, then steering, then the body's turn; another order would tilt the
        // axle.
        wheel->GetTransform().SetRotation(
            body * Quaternion::AngleAxis(state.SteeringRadians * RadToDeg, Vector3::Up()) *
            Quaternion::AngleAxis(state.RotationRadians * RadToDeg, Vector3::Right()));
    }
}

} // namespace game
