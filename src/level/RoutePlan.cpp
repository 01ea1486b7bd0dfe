#include "level/RoutePlan.h"

#include "level/LevelLayout.h"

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

// Through a bend the truck drives an arc of at least its turning radius R, which cuts inside a
// sharp corner of turn D by R (1 / cos(D/2) - 1); taking the way in and out wider by
// R (1 - cos(D/2)) / 2 halves that. A trailer's axles run a further L^2 / 2r inside the truck's
// path on a bend of radius r, so a trailer truck keeps that much wider again. The swing spans
// the arc's way in and out, R tan(D/2) each side of the corner, and is capped.
void RoutePlan::PlanSwing() {
    const size_t n = Points.size();
    Swing.assign(n, 0.0f);
    if (Settings.SwingMetres <= 0) return;
    std::vector<float> wide(n, 0.0f), reach(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float turn = TurnRadians(i, 8);
        float bend = std::min(std::fabs(turn), Pi * 0.85f);
        float radius = bend > 1e-3f ? 16.0f / bend : 1e6f;
        float corner = Settings.TurnRadius * (1 - std::cos(bend / 2)) / 2;
        float offTrack = Settings.TrailerLength * Settings.TrailerLength / (2 * radius);
        wide[i] = -std::copysign(std::min(Settings.SwingMetres, corner + offTrack), turn);
        reach[i] = Settings.TurnRadius * std::tan(bend / 2) + 4;
    }
    std::vector<float> spread(n, 0.0f);
    for (size_t j = 0; j < n; ++j) {
        if (std::fabs(wide[j]) < 0.05f) continue;
        auto span = static_cast<size_t>(reach[j]);
        for (size_t i = j > span ? j - span : 0; i < std::min(n, j + span + 1); ++i) {
            float d = std::fabs(static_cast<float>(i) - static_cast<float>(j)) / reach[j];
            float w = wide[j] * std::clamp((1 - d) * 3, 0.0f, 1.0f); // full over two thirds, then tapered
            if (std::fabs(w) > std::fabs(spread[i])) spread[i] = w;
        }
    }
    constexpr size_t smooth = 3;
    for (size_t i = 0; i < n; ++i) {
        float sum = 0;
        size_t from = i > smooth ? i - smooth : 0, to = std::min(n - 1, i + smooth);
        for (size_t k = from; k <= to; ++k)
            sum += spread[k];
        Swing[i] = sum / static_cast<float>(to - from + 1);
    }
}

void RoutePlan::KeepClear(const std::vector<LevelZone>& zones, float clearance) {
    const size_t n = Points.size();
    if (n < 2 || zones.empty()) return;
    std::vector<float> push(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        engine::Vector3 p = PointAt(static_cast<float>(i));
        size_t j = std::min(i + 1, n - 1), k = j == i ? i - 1 : i;
        float h = Heading(Points[k], Points[j]);
        for (const LevelZone& zone : zones) {
            float gap = LevelLayout::DistanceToZone(zone, p.x, p.z);
            if (gap >= clearance) continue;
            // Away from the zone's side of the line: right of the line pushes left.
            float side = (zone.At.X - p.x) * std::cos(h) - (zone.At.Z - p.z) * std::sin(h);
            float away = -std::copysign(clearance - gap, side);
            if (std::fabs(away) > std::fabs(push[i])) push[i] = away;
        }
    }
    constexpr size_t spread = 8; // metres each side over which a push is eased in and out
    const float most = Settings.SwingMetres + 1;
    std::vector<float> eased(n, 0.0f);
    for (size_t j = 0; j < n; ++j) {
        if (push[j] == 0) continue;
        for (size_t i = j > spread ? j - spread : 0; i < std::min(n, j + spread + 1); ++i) {
            float d = std::fabs(static_cast<float>(i) - static_cast<float>(j)) / spread;
            float w = push[j] * std::clamp((1 - d) * 2, 0.0f, 1.0f);
            if (std::fabs(w) > std::fabs(eased[i])) eased[i] = w;
        }
    }
    for (size_t i = 0; i < n; ++i)
        Swing[i] = std::clamp(Swing[i] + eased[i], -most, most);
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
