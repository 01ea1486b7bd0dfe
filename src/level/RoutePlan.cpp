#include "level/RoutePlan.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float Pi = 3.14159265f;
constexpr float Kmh = 3.6f;       // km/h in a metre a second
constexpr size_t BendWindow = 6;  // metres each side over which a bend's turn is measured
constexpr size_t SlopeWindow = 3; // metres each side over which the slope is measured
constexpr float EndKmh = 3.0f;    // the crawl onto the route's last metre
constexpr float SearchBack = 10, SearchAhead = 40, Lost = 12; // metres, for Locate

float Heading(engine::Vector3 from, engine::Vector3 to) {
    return std::atan2(to.x - from.x, to.z - from.z);
}

float Wrap(float radians) {
    while (radians > Pi)
        radians -= 2 * Pi;
    while (radians < -Pi)
        radians += 2 * Pi;
    return radians;
}

} // namespace

RoutePlan::RoutePlan(const std::vector<engine::Vector3>& route, RoutePlanSettings settings,
                     const std::function<float(float, float)>& ground)
    : Settings(settings) {
    Sample(route, ground);
    if (Empty()) return;
    PlanSpeeds();
    PlanSwing();
}

void RoutePlan::Sample(const std::vector<engine::Vector3>& route,
                       const std::function<float(float, float)>& ground) {
    float carried = 0; // metres of the last segment past the last sample
    for (size_t k = 1; k < route.size(); ++k) {
        engine::Vector3 a = route[k - 1], b = route[k];
        float length = std::hypot(b.x - a.x, b.z - a.z);
        float start = Points.empty() ? 0 : 1 - carried;
        if (start > length) {
            carried += length;
            continue;
        }
        for (float at = start; at <= length; at += 1) {
            float t = length > 0 ? at / length : 0;
            engine::Vector3 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
            if (ground) p.y = ground(p.x, p.z);
            Points.push_back(p);
            carried = length - at;
        }
    }
}

// The signed turn of the route over a window each side of a sample, positive to the right.
float RoutePlan::TurnRadians(size_t i, size_t window) const {
    size_t last = Points.size() - 1;
    size_t before = i > window ? i - window : 0, after = std::min(i + window, last);
    if (before == i || after == i) return 0;
    return Wrap(Heading(Points[i], Points[after]) - Heading(Points[before], Points[i]));
}

void RoutePlan::PlanSpeeds() {
    const size_t n = Points.size();
    Speeds.assign(n, Settings.CruiseKmh);
    for (size_t i = 0; i < n; ++i) {
        float turn = std::fabs(TurnRadians(i, BendWindow));
        float radius = turn > 1e-3f ? 2.0f * BendWindow / turn : 1e6f;
        float kmh = std::sqrt(Settings.SideAcceleration * radius) * Kmh;
        float descent = -SlopeAt(static_cast<float>(i)) - Settings.SteepDescent;
        if (descent > 0)
            kmh = std::min(kmh, Settings.CruiseKmh * (1 - 0.6f * std::min(1.0f, descent / 0.15f)));
        Speeds[i] = std::clamp(kmh, Settings.SlowestKmh, Settings.CruiseKmh);
    }
    Speeds[n - 1] = EndKmh;
    // Slow down early enough: no sample asks for more than can be braked away before the next.
    for (size_t i = n - 1; i-- > 0;) {
        float next = Speeds[i + 1] / Kmh;
        Speeds[i] = std::min(Speeds[i], std::sqrt(next * next + 2 * Settings.Braking) * Kmh);
    }
}

// A trailer's axles run inside the truck's path in a bend, by about L^2 / 2R; the truck takes
// the bend wide by as much (within the swing allowed), starting a little before it.
void RoutePlan::PlanSwing() {
    const size_t n = Points.size();
    Swing.assign(n, 0.0f);
    if (Settings.SwingMetres <= 0) return;
    std::vector<float> wide(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float turn = TurnRadians(i, 8);
        float radius = std::fabs(turn) > 1e-3f ? 16.0f / std::fabs(turn) : 1e6f;
        float offTrack = Settings.TrailerLength * Settings.TrailerLength / (2 * radius);
        wide[i] = -std::copysign(std::min(Settings.SwingMetres, offTrack), turn);
    }
    constexpr size_t lead = 6, smooth = 5;
    std::vector<float> led(n, 0.0f);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i; j < std::min(n, i + lead); ++j)
            if (std::fabs(wide[j]) > std::fabs(led[i])) led[i] = wide[j];
    for (size_t i = 0; i < n; ++i) {
        float sum = 0;
        size_t from = i > smooth ? i - smooth : 0, to = std::min(n - 1, i + smooth);
        for (size_t j = from; j <= to; ++j)
            sum += led[j];
        Swing[i] = sum / static_cast<float>(to - from + 1);
    }
}

size_t RoutePlan::Index(float metre) const {
    return static_cast<size_t>(std::clamp(metre, 0.0f, Length()));
}

float RoutePlan::Locate(engine::Vector3 position, float hint) const {
    auto nearest = [&](size_t from, size_t to, float& distance) {
        size_t best = from;
        distance = 1e9f;
        for (size_t i = from; i <= to; ++i) {
            float d = std::hypot(Points[i].x - position.x, Points[i].z - position.z);
            if (d < distance) distance = d, best = i;
        }
        return best;
    };
    float distance = 0;
    size_t found = nearest(Index(hint - SearchBack), Index(hint + SearchAhead), distance);
    if (distance > Lost) found = nearest(0, Points.size() - 1, distance);
    return static_cast<float>(found);
}

engine::Vector3 RoutePlan::PointAt(float metre) const {
    size_t i = Index(metre), j = std::min(i + 1, Points.size() - 1);
    float t = std::clamp(metre - static_cast<float>(i), 0.0f, 1.0f);
    engine::Vector3 a = Points[i], b = Points[j];
    engine::Vector3 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    float swing = Swing[i] + (Swing[j] - Swing[i]) * t;
    float h = Heading(Points[i > 0 && i == j ? i - 1 : i], Points[i == j ? i : j]);
    return {p.x + std::cos(h) * swing, p.y, p.z - std::sin(h) * swing};
}

float RoutePlan::SpeedAt(float metre) const {
    return Speeds[Index(metre)];
}

float RoutePlan::SlopeAt(float metre) const {
    size_t i = Index(metre), last = Points.size() - 1;
    size_t a = i > SlopeWindow ? i - SlopeWindow : 0, b = std::min(i + SlopeWindow, last);
    float run = std::hypot(Points[b].x - Points[a].x, Points[b].z - Points[a].z);
    return run > 0.5f ? (Points[b].y - Points[a].y) / run : 0;
}

} // namespace game
