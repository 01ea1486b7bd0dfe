#include "level/LevelDescription.h"

#include "level/OffroadGround.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

constexpr float StartPad = 16.0f, StartPadBlend = 10.0f; // metres: the level ground of the start

// Water lies in a basin: a flat bed, shelving up to a shore just under the still surface at the
// zone's border, then a bank that rises over a ground cell to a rim above the surface, held for half a cell
// more, so the surface shows edge to edge whatever the slope, and meets the ground only outside the zone.
constexpr float BasinRamp = 3.5f;      // metres inside the border over which the bed shelves up
constexpr float BasinShore = 0.45f;    // metres above the bed at the border, under the surface
constexpr float BasinSurface = 0.7f;   // metres above the bed: the still water
constexpr float BasinRim = 1.0f;       // metres above the bed at the bank's top
constexpr float BasinBelowRoad = 1.2f; // metres of a designed road over the bed

// The ground at x, z shaped by a basin: cut to the bed within the zone; past it, the bank, which
// only ever fills where onRoad holds, never cuts into the road's ground.
float Basin(const LevelZone& zone, float floor, float cell, float x, float z, float h,
            const std::function<bool(float, float)>& onRoad) {
    float a = -zone.At.Heading * 3.14159265f / 180.0f;
    float dx = x - zone.At.X, dz = z - zone.At.Z;
    float lx = dx * std::cos(a) + dz * std::sin(a), lz = -dx * std::sin(a) + dz * std::cos(a);
    float inside = std::min(zone.Width / 2 - std::fabs(lx), zone.Length / 2 - std::fabs(lz));
    if (inside >= BasinRamp) return floor;
    if (inside >= 0) return std::min(h, floor + (BasinRamp - inside) / BasinRamp * BasinShore);
    // The bank reaches every ground cell the border passes through, at whatever angle the zone lies.
    const float out = -inside, bankWidth = cell * 1.5f;
    if (out < bankWidth) {
        const float bank = floor + BasinShore + (BasinRim - BasinShore) * std::min(out / cell, 1.0f);
        return onRoad(x, z) ? std::max(h, bank) : bank; // cut into a slope, never into a road
    }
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
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            float x = -half + static_cast<float>(c) * Terrain.Spacing;
            float z = -half + static_cast<float>(r) * Terrain.Spacing;
            float h = RawHeight(x, z);
            if (road) {
                // A designed road is level over the start pad, so the pad comes first.
                h = Pad(x, z, h);
                h = Road.Shape(x, z, h);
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
    DigBasins();
}

// The bed of each water zone: beside a designed road a little below it (and never above the
// ground at its middle); elsewhere the water stands as high as the lowest ground round its border,
// where it would spill.
float LevelDescription::BasinBed(const LevelZone& water) const {
    if (Road.Designed && !Road.Samples.empty()) {
        float ground = Road.Shape(water.At.X, water.At.Z, RawHeight(water.At.X, water.At.Z));
        return std::min(ground, Road.HeightNear(water.At.X, water.At.Z) - BasinBelowRoad);
    }
    const float a = water.At.Heading * 3.14159265f / 180.0f, w = water.Width / 2, l = water.Length / 2;
    float lowest = 1e9f;
    for (float t = -1; t <= 1.001f; t += 0.125f)
        for (auto [lx, lz] :
             {std::pair{t * w, -l}, std::pair{t * w, l}, std::pair{-w, t * l}, std::pair{w, t * l}}) {
            float x = water.At.X + lx * std::cos(a) + lz * std::sin(a);
            float z = water.At.Z - lx * std::sin(a) + lz * std::cos(a);
            lowest = std::min(lowest, HeightAt(x, z));
        }
    return lowest - BasinSurface;
}

void LevelDescription::DigBasins() {
    std::vector<float> beds;
    for (const LevelZone& water : Water)
        beds.push_back(BasinBed(water));
    WaterSurfaces.clear();
    for (float bed : beds)
        WaterSurfaces.push_back(bed + BasinSurface);
    if (Water.empty()) return;
    // What the truck drives on: a designed road with its shoulders and a metre, or the level corridor
    // along the route.
    const bool road = Road.Designed && !Road.Samples.empty();
    float reach = std::max(RoadWidth, Offroad.Ground.Width) / 2;
    for (const LevelRoadSample& sample : Road.Samples)
        reach = std::max(reach, sample.Width / 2);
    reach += road ? Road.Shoulder + 1 : 3;
    auto onRoad = [&](float x, float z) {
        return (road ? Road.DistanceTo(x, z) : DistanceToRoute(Route, x, z)) < reach;
    };
    const int n = Samples();
    const float half = Terrain.Size / 2;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            float x = -half + static_cast<float>(c) * Terrain.Spacing;
            float z = -half + static_cast<float>(r) * Terrain.Spacing;
            float& h = Heights[static_cast<size_t>(r * n + c)];
            for (size_t w = 0; w < Water.size(); ++w)
                h = Basin(Water[w], beds[w], Terrain.Spacing, x, z, h, onRoad);
        }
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
