#pragma once
// The route driver's plan of a route: the route sampled every metre on the ground, the speed a
// careful driver keeps at each sample (slower into bends and down steep slopes, braking early
// enough to make them, stopping at the end), and, for a truck with a trailer, a swing to the
// outside of tight bends so the trailer's wheels stay on the road.

#include "platform/engine/Math.h"

#include <functional>
#include <vector>

namespace game {

struct RoutePlanSettings {
    float CruiseKmh = 36;          // on straight, level road
    float SlowestKmh = 7;          // through the tightest bends
    float SideAcceleration = 1.4f; // m/s² held through a bend
    float Braking = 1.2f;          // m/s² of planned slowing before a bend or the end
    float SteepDescent = 0.06f;    // slope (rise over run) from which descents are taken slower
    float SwingMetres = 0;         // the most a bend is taken wide; 0: no swing (solo truck)
    float TrailerLength = 7.5f;    // metres from the coupling to the trailer's axles
};

class RoutePlan {
public:
    RoutePlan() = default;
    // The route's points (world, start to end); ground gives the height at x, z (metres), or
    // nullptr to take the points' own heights between them.
    RoutePlan(const std::vector<engine::Vector3>& route, RoutePlanSettings settings,
              const std::function<float(float, float)>& ground = nullptr);

    bool Empty() const { return Points.size() < 2; }
    // Metres along the route.
    float Length() const { return static_cast<float>(Points.size() - 1); }
    // The metre of the route nearest a position, searched near the last one found (hint) first.
    float Locate(engine::Vector3 position, float hint) const;
    // The point to drive over at a metre of the route, the swing taken into account.
    engine::Vector3 PointAt(float metre) const;
    // The speed to keep at a metre of the route, km/h.
    float SpeedAt(float metre) const;
    // The route's slope at a metre: rise over run, positive uphill.
    float SlopeAt(float metre) const;

private:
    void Sample(const std::vector<engine::Vector3>& route, const std::function<float(float, float)>& ground);
    void PlanSpeeds();
    void PlanSwing();
    float TurnRadians(size_t i, size_t window) const;
    size_t Index(float metre) const;

    RoutePlanSettings Settings;
    std::vector<engine::Vector3> Points; // one a metre
    std::vector<float> Speeds;           // km/h
    std::vector<float> Swing;            // metres to the right of the route (negative: left)
};

} // namespace game
