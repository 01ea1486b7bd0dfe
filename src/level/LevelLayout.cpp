/*
 * Measures points and rectangular zones on the x-z plane against a level's route, taken as
 * straight segments between its markers. The public methods walk the segments in order and keep
 * the smallest distance the helpers report. Nothing is cached: each call reads the level through a
 * reference, so that level must outlive the object.
 */
#include "level/LevelLayout.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float Pi = 3.14159265f;
constexpr float Far = 1e9f;
constexpr float SampleMetres = 0.5f; // along the route, for distances to zones

// The zone's own frame: x across its width, z along its length.
void ToZone(const LevelZone& zone, float x, float z, float& lx, float& lz) {
    // Turning by the negative heading undoes the zone's own turn: with heading 90, a point 1 m
    // towards +x comes out as lx 0, lz 1.
    float a = -zone.At.Heading * Pi / 180.0f;
    float dx = x - zone.At.X, dz = z - zone.At.Z;
    lx = dx * std::cos(a) + dz * std::sin(a);
    lz = -dx * std::sin(a) + dz * std::cos(a);
}

float DistanceToZone(const LevelZone& zone, float x, float z) {
    float lx = 0, lz = 0;
    ToZone(zone, x, z, lx, lz);
    // Inside the rectangle both excesses clamp to exactly 0, edge included; Inside and the early
    // stop in DistanceTo rely on that.
    return std::hypot(std::max(std::fabs(lx) - zone.Width / 2, 0.0f),
                      std::max(std::fabs(lz) - zone.Length / 2, 0.0f));
}

// The nearest point of segment a-b to a point: its distance, and the fraction along it.
float SegmentDistance(const LevelMarker& a, const LevelMarker& b, float x, float z, float& t) {
    float dx = b.X - a.X, dz = b.Z - a.Z;
    float length2 = std::max(dx * dx + dz * dz, 1e-6f);
    t = std::clamp(((x - a.X) * dx + (z - a.Z) * dz) / length2, 0.0f, 1.0f);
    return std::hypot(a.X + t * dx - x, a.Z + t * dz - z);
}

float HeadingOf(const LevelMarker& a, const LevelMarker& b) {
    return std::atan2(b.X - a.X, b.Z - a.Z) * 180.0f / Pi;
}

} // namespace

float LevelLayout::DistanceTo(float x, float z) const {
    float best = Far, t = 0;
    for (size_t k = 1; k < Level.Route.size(); ++k)
        best = std::min(best, SegmentDistance(Level.Route[k - 1], Level.Route[k], x, z, t));
    return best;
}

float LevelLayout::DistanceTo(const LevelZone& zone) const {
    float best = Far;
    for (size_t k = 1; k < Level.Route.size() && best > 0; ++k) {
        const LevelMarker &a = Level.Route[k - 1], &b = Level.Route[k];
        float length = std::hypot(b.X - a.X, b.Z - a.Z);
        // Samples lie at most 0.5 m apart, so the result is at most about 0.25 m above the true
        // distance; a 3.2 m segment takes 7 steps.
        int steps = std::max(1, static_cast<int>(std::ceil(length / SampleMetres)));
        for (int s = 0; s <= steps; ++s) {
            float f = static_cast<float>(s) / static_cast<float>(steps);
            best = std::min(best, DistanceToZone(zone, a.X + (b.X - a.X) * f, a.Z + (b.Z - a.Z) * f));
        }
    }
    return best;
}

float LevelLayout::HeadingNear(float x, float z) const {
    float best = Far, heading = 0, t = 0;
    for (size_t k = 1; k < Level.Route.size(); ++k) {
        float d = SegmentDistance(Level.Route[k - 1], Level.Route[k], x, z, t);
        // An equal distance keeps the earlier segment, so the halfway heading found at a corner is
        // not replaced by the next segment's own.
        if (d >= best) continue;
        best = d;
        heading = HeadingOf(Level.Route[k - 1], Level.Route[k]);
        // At a corner the route turns there: take the direction halfway round it.
        if (t >= 1 && k + 1 < Level.Route.size())
            heading += Turn(heading, HeadingOf(Level.Route[k], Level.Route[k + 1])) / 2;
    }
    return Turn(0, heading);
}

float LevelLayout::Turn(float from, float to) {
    // fmod leaves d between -360 and 360 with its sign kept, so one correction is enough: from 170
    // to -170 gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

bool LevelLayout::Inside(const LevelZone& zone, float x, float z) {
    return DistanceToZone(zone, x, z) == 0;
}

} // namespace game
