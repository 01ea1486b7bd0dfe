/*
 * Turns a track's keys into the offset a part has at a given time, and builds two-key clips that
 * start at rest. Sample finds the keys on either side of the time, shapes the fraction between
 * them with Curve, then blends positions linearly and rotations by Slerp. Keys must be in time
 * order, since both Length and the key search rely on it.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Spherical interpolation along the shorter arc.
Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same turn, so flipping b on a negative dot picks the
    // shorter way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1 - t, wb = t;
    // Nearly equal rotations keep the linear weights, because the sine in the divisor nears 0.
    // This also keeps a dot rounded above 1 away from acos.
    if (dot < 0.9995f) {
        float angle = std::acos(dot), sine = std::sin(angle);
        wa = std::sin((1 - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    return q.Normalized();
}

AnimationClip TwoKeys(std::string path, AnimationKey open, float seconds) {
    AnimationClip clip;
    // A negative duration becomes 0, so the second key never comes before the first.
    open.Time = std::max(seconds, 0.0f);
    clip.Tracks.push_back({std::move(path), {AnimationKey{}, open}});
    return clip;
}

} // namespace

float AnimationClip::Length() const {
    float length = 0;
    for (const AnimationTrack& track : Tracks)
        if (!track.Keys.empty()) length = std::max(length, track.Keys.back().Time);
    return length;
}

AnimationPose AnimationClip::Sample(const AnimationTrack& track, float seconds) const {
    const std::vector<AnimationKey>& keys = track.Keys;
    if (keys.empty()) return {};
    if (seconds <= keys.front().Time) return {keys.front().Position, keys.front().Rotation};
    if (seconds >= keys.back().Time) return {keys.back().Position, keys.back().Rotation};
    // The early returns guarantee a key on both sides of the time. With keys at 0 and 2, second
    // 0.5 gives the fraction 0.25 before easing.
    auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                                 [](float t, const AnimationKey& key) { return t < key.Time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    float span = b.Time - a.Time;
    float t = EvaluateEase(Curve, span > 0 ? (seconds - a.Time) / span : 1.0f);
    return {Vector3::Lerp(a.Position, b.Position, t), Slerp(a.Rotation, b.Rotation, t)};
}

AnimationClip AnimationClip::Swing(std::string path, Vector3 axis, float degrees, float seconds) {
    return TwoKeys(std::move(path), {0, {}, Quaternion::AngleAxis(degrees, axis)}, seconds);
}

AnimationClip AnimationClip::Slide(std::string path, Vector3 offset, float seconds) {
    return TwoKeys(std::move(path), {0, offset, {}}, seconds);
}

} // namespace engine
