#pragma once
// The offsets a shake or punch tween moves through: a row of waypoints from rest back to rest,
// passed with smooth (cosine) steps, so the target is back at its start value at the end of
// every loop.

#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

#include <vector>

namespace engine {

class ShakePath {
public:
    // vibrato: oscillations per loop (each one out to one side and out to the other); strength:
    // largest offset per axis (an axis of strength 0 never moves); randomness: degrees by which
    // each swing's direction may turn away from straight back; fadeOut: swings shrink towards
    // the end.
    static ShakePath Shake(Vector3 strength, int vibrato, float randomness, bool fadeOut, Random& random);
    // vibrato: swings per loop; the first goes all the way to punch, each later one is smaller,
    // and the ones back past the start are scaled by elasticity (0..1).
    static ShakePath Punch(Vector3 punch, int vibrato, float elasticity);

    // The offset at progress t in [0, 1]; zero at both ends.
    Vector3 At(float t) const;
    const std::vector<Vector3>& Waypoints() const { return Points; }

private:
    std::vector<Vector3> Points; // starts and ends with zero
};

} // namespace engine
