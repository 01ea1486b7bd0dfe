/*
 * Builds rows of offsets for shakes and punches and reads a smooth motion from them. Shake and
 * Punch put their peaks between two zero waypoints, and At spaces the waypoints evenly over
 * progress and blends between neighbours. Random numbers are drawn while Shake builds the row, so
 * reading the same path again gives the same motion.
 */
#include "platform/tween/ShakePath.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float Pi = 3.14159265358979f;

// An even z and an even angle spread directions evenly over the sphere. The max keeps rounding
// from handing sqrt a negative number.
Vector3 RandomUnit(Random& random) {
    float z = random.Range(-1.0f, 1.0f);
    float angle = random.Range(0.0f, 2.0f * Pi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Keeps only the axes that may move, at unit length; falls back when nothing is left.
Vector3 Masked(Vector3 direction, Vector3 strength, Vector3 fallback) {
    Vector3 kept{strength.x != 0 ? direction.x : 0, strength.y != 0 ? direction.y : 0,
                 strength.z != 0 ? direction.z : 0};
    return kept.Length() > 1e-4f ? kept.Normalized() : fallback;
}

// With zero strength on all axes this gives Forward, but Shake multiplies by strength, so the
// offsets stay zero.
Vector3 AnyAxisOf(Vector3 strength) {
    if (strength.x != 0) return Vector3::Right();
    if (strength.y != 0) return Vector3::Up();
    return Vector3::Forward();
}

} // namespace

// With vibrato 2 and fadeOut there are 4 swings of amplitude 1, 0.75, 0.5 and 0.25, and 6
// waypoints in all.
ShakePath ShakePath::Shake(Vector3 strength, int vibrato, float randomness, bool fadeOut, Random& random) {
    ShakePath path;
    const int swings = 2 * std::max(1, vibrato);
    path.Points.reserve(static_cast<size_t>(swings) + 2);
    path.Points.push_back({});
    Vector3 direction = Masked(RandomUnit(random), strength, AnyAxisOf(strength));
    for (int i = 0; i < swings; ++i) {
        if (i > 0) {
            // Swing back the other way, turned by up to `randomness` degrees.
            Vector3 back = -direction;
            Vector3 axis = Vector3::Cross(back, RandomUnit(random)).Normalized();
            float turn = randomness > 0 ? random.Range(-randomness, randomness) : 0.0f;
            // If the random vector gives no axis of usable length, the swing goes straight back
            // unturned.
            if (axis.Length() > 0.5f) back = Quaternion::AngleAxis(turn, axis) * back;
            direction = Masked(back, strength, -direction);
        }
        float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
        path.Points.push_back(Vector3::Scale(direction, strength) * amplitude);
    }
    path.Points.push_back({});
    return path;
}

// With vibrato 4 and elasticity 0.5 the peaks are 1, -0.375, 0.5 and -0.125 times punch.
ShakePath ShakePath::Punch(Vector3 punch, int vibrato, float elasticity) {
    ShakePath path;
    const int swings = std::max(1, vibrato);
    const float elastic = std::clamp(elasticity, 0.0f, 1.0f);
    path.Points.push_back({});
    for (int i = 0; i < swings; ++i) {
        float amplitude = 1.0f - static_cast<float>(i) / static_cast<float>(swings);
        path.Points.push_back(punch * (i % 2 == 0 ? amplitude : -amplitude * elastic));
    }
    path.Points.push_back({});
    return path;
}

Vector3 ShakePath::At(float t) const {
    if (Points.size() < 2) return {};
    const auto segments = static_cast<float>(Points.size() - 1);
    float along = std::clamp(t, 0.0f, 1.0f) * segments;
    // At t = 1 along equals the segment count; the cap keeps index + 1 inside the row and leaves
    // local at 1, the last waypoint.
    auto index = std::min(static_cast<size_t>(along), Points.size() - 2);
    float local = along - static_cast<float>(index);
    float smooth = (1.0f - std::cos(local * Pi)) * 0.5f;
    return Vector3::Lerp(Points[index], Points[index + 1], smooth);
}

} // namespace engine
