#include "level/LevelDescription.h"

#include "level/OffroadGround.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Smooth value noise in 0..1 on a grid of the given cell size, from a seed.
float Lattice(std::uint32_t seed, int i, int j) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(i) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(j) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

float ValueNoise(std::uint32_t seed, float x, float z, float cell) {
    float fx = x / cell, fz = z / cell;
    int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fz));
    float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(j);
    tx = tx * tx * (3 - 2 * tx);
    tz = tz * tz * (3 - 2 * tz);
    float a = Lattice(seed, i, j), b = Lattice(seed, i + 1, j);
    float c = Lattice(seed, i, j + 1), d = Lattice(seed, i + 1, j + 1);
    return (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
}

// Distance from a point to the route's polyline, and the fraction along the nearest segment.
float DistanceToRoute(const std::vector<LevelMarker>& route, float x, float z) {
    float best = 1e9f;
    for (size_t k = 1; k < route.size(); ++k) {
        float ax = route[k - 1].X, az = route[k - 1].Z, bx = route[k].X, bz = route[k].Z;
        float dx = bx - ax, dz = bz - az;
        float len2 = std::max(dx * dx + dz * dz, 1e-6f);
        float t = std::clamp(((x - ax) * dx + (z - az) * dz) / len2, 0.0f, 1.0f);
        float px = ax + t * dx - x, pz = az + t * dz - z;
        best = std::min(best, std::sqrt(px * px + pz * pz));
    }
    return best;
}

// Beside a designed road, water lies in a basin: a flat floor a little below the road (so its
// surface shows edge to edge), sloping up to a rim just above the surface at the zone's border.
constexpr float StartPad = 16.0f, StartPadBlend = 10.0f; // metres: the level ground of the start
// The rim reaches a ground cell beyond the zone, so the surface never hangs over lower ground.
constexpr float BasinRamp = 3.5f, BasinRim = 1.0f, BasinRimOut = 4.0f, BasinBelowRoad = 1.2f; // metres

float Basin(const LevelZone& zone, float floor, float x, float z, float h) {
    float a = -zone.At.Heading * 3.14159265f / 180.0f;
    float dx = x - zone.At.X, dz = z - zone.At.Z;
    float lx = dx * std::cos(a) + dz * std::sin(a), lz = -dx * std::sin(a) + dz * std::cos(a);
    float inside = std::min(zone.Width / 2 - std::fabs(lx), zone.Length / 2 - std::fabs(lz));
    if (inside >= BasinRamp) return floor;
    if (inside >= 0) return std::min(h, floor + (BasinRamp - inside) / BasinRamp * BasinRim);
    if (inside > -BasinRimOut) return std::max(h, floor + BasinRim);
    return h;
}

} // namespace

float LevelDescription::RawHeight(float x, float z) const {
    float h = Terrain.Relief *
              (0.65f * ValueNoise(Terrain.Seed, x, z, 48) + 0.35f * ValueNoise(Terrain.Seed + 7, x, z, 19));
    for (const LevelTerrain::Bump& bump : Terrain.Bumps) {
        float dx = x - bump.X, dz = z - bump.Z;
        float r2 = std::max(bump.Radius * bump.Radius, 1.0f);
        h += bump.Height * std::exp(-(dx * dx + dz * dz) / r2);
    }
    return h;
}

float LevelDescription::SmoothedHeight(float x, float z) const {
    float sum = 0;
    int count = 0;
    for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx, ++count)
            sum += RawHeight(x + static_cast<float>(dx) * 8, z + static_cast<float>(dz) * 8);
    return sum / static_cast<float>(count);
}

std::vector<LevelRoad::Fault> LevelDescription::BuildRoad() {
    if (!Road.Designed) return {};
    Road.Verge = Terrain.Spacing * 1.5f;
    std::vector<engine::Vector2> corners;
    for (const LevelMarker& point : Route)
        corners.push_back({point.X, point.Z});
    // Level from the truck to the edge of the start pad.
    const float padReach = StartPad - std::hypot(Truck.X - Trailer.X, Truck.Z - Trailer.Z) / 2;
    return Road.Build(
        corners, RoadWidth, [this](float x, float z) { return SmoothedHeight(x, z); }, padReach);
}

// The ground is the seeded relief with its bumps. A designed road shapes it: level under the road,
// cut and banked beside it. Otherwise the ground along the route is pulled towards the route's
// own smoothed height, so the truck drives a gentle way through rolling country.
void LevelDescription::BuildHeights() {
    const int n = Samples();
    const float half = Terrain.Size / 2;
    Heights.assign(static_cast<size_t>(n * n), 0.0f);
    const float flat = RoadWidth / 2 + 3, blend = 14;
    const float padX = (Truck.X + Trailer.X) / 2, padZ = (Truck.Z + Trailer.Z) / 2;
    const bool road = Road.Designed && !Road.Samples.empty();
    const float padHeight = road ? Road.Samples.front().Height : SmoothedHeight(Truck.X, Truck.Z);
    // The start is a level pad, so the truck and the trailer behind it stand at one height and
    // their couplings meet.
    auto Pad = [&](float x, float z, float h) {
        float pad = std::hypot(x - padX, z - padZ);
        if (pad >= StartPad + StartPadBlend) return h;
        float w = pad <= StartPad ? 1.0f : 1.0f - (pad - StartPad) / StartPadBlend;
        w = w * w * (3 - 2 * w);
        return h + (padHeight - h) * w;
    };
    std::vector<float> floors;
    for (const LevelZone& water : road ? Water : std::vector<LevelZone>{}) {
        float ground = Road.Shape(water.At.X, water.At.Z, RawHeight(water.At.X, water.At.Z));
        floors.push_back(std::min(ground, Road.HeightNear(water.At.X, water.At.Z) - BasinBelowRoad));
    }
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            float x = -half + static_cast<float>(c) * Terrain.Spacing;
            float z = -half + static_cast<float>(r) * Terrain.Spacing;
            float h = RawHeight(x, z);
            if (road) {
                // A designed road is level over the start pad, so the pad comes first.
                h = Pad(x, z, h);
                h = Road.Shape(x, z, h);
                for (size_t w = 0; w < floors.size(); ++w)
                    h = Basin(Water[w], floors[w], x, z, h);
            } else {
                float d = Route.size() >= 2 ? DistanceToRoute(Route, x, z) : 1e9f;
                if (d < flat + blend) {
                    float w = d <= flat ? 1.0f : 1.0f - (d - flat) / blend;
                    w = w * w * (3 - 2 * w);
                    h = h + (SmoothedHeight(x, z) - h) * w;
                }
                h = Pad(x, z, h);
            }
            Heights[static_cast<size_t>(r * n + c)] = h;
        }
    }
    OffroadGround::Shape(*this);
}

float LevelDescription::HeightAt(float x, float z) const {
    const int n = Samples();
    if (Heights.size() != static_cast<size_t>(n * n)) return RawHeight(x, z);
    const float half = Terrain.Size / 2;
    float fx = std::clamp((x + half) / Terrain.Spacing, 0.0f, static_cast<float>(n - 1) - 1e-4f);
    float fz = std::clamp((z + half) / Terrain.Spacing, 0.0f, static_cast<float>(n - 1) - 1e-4f);
    int c = static_cast<int>(fx), r = static_cast<int>(fz);
    float tx = fx - static_cast<float>(c), tz = fz - static_cast<float>(r);
    auto at = [&](int rr, int cc) { return Heights[static_cast<size_t>(rr * n + cc)]; };
    // The same triangle split as the heightfield's mesh and collider is not needed at 4 m:
    // bilinear is within a few centimetres on this gentle ground.
    float a = at(r, c), b = at(r, c + 1), d = at(r + 1, c), e = at(r + 1, c + 1);
    return (a + (b - a) * tx) * (1 - tz) + (d + (e - d) * tx) * tz;
}

} // namespace game
