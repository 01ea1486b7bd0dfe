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

// The ground is the seeded relief with its bumps; along the route it is pulled towards the
// route's own smoothed height, so the truck drives a gentle road through rolling country.
void LevelDescription::BuildHeights() {
    const int n = Samples();
    const float half = Terrain.Size / 2;
    Heights.assign(static_cast<size_t>(n * n), 0.0f);
    // The route's height: the raw ground averaged over a wide window, so climbs stay gentle.
    auto routeHeight = [this](float x, float z) {
        float sum = 0;
        int count = 0;
        for (int dz = -2; dz <= 2; ++dz)
            for (int dx = -2; dx <= 2; ++dx, ++count)
                sum += RawHeight(x + static_cast<float>(dx) * 8, z + static_cast<float>(dz) * 8);
        return sum / static_cast<float>(count);
    };
    const float flat = RoadWidth / 2 + 3, blend = 14;
    const float padX = (Truck.X + Trailer.X) / 2, padZ = (Truck.Z + Trailer.Z) / 2;
    const float padHeight = routeHeight(Truck.X, Truck.Z);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            float x = -half + static_cast<float>(c) * Terrain.Spacing;
            float z = -half + static_cast<float>(r) * Terrain.Spacing;
            float h = RawHeight(x, z);
            float d = Route.size() >= 2 ? DistanceToRoute(Route, x, z) : 1e9f;
            if (d < flat + blend) {
                float w = d <= flat ? 1.0f : 1.0f - (d - flat) / blend;
                w = w * w * (3 - 2 * w);
                h = h + (routeHeight(x, z) - h) * w;
            }
            // The start is a level pad, so the truck and the trailer behind it stand at one height
            // and their couplings meet.
            float pad = std::hypot(x - padX, z - padZ);
            if (pad < 16 + 10) {
                float w = pad <= 16 ? 1.0f : 1.0f - (pad - 16) / 10;
                w = w * w * (3 - 2 * w);
                h = h + (padHeight - h) * w;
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
