#include "level/CouplingReading.h"

#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr float RadToDeg = 180.0f / 3.14159265358979f;

float Axis(engine::Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Where a ray from origin along direction first enters a box centred on the origin, in metres
// along the ray (0 when it starts inside); a negative value when it never meets the box.
float EntryDistance(engine::Vector3 origin, engine::Vector3 direction, engine::Vector3 half) {
    float enter = 0, leave = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const float o = Axis(origin, i), d = Axis(direction, i), h = Axis(half, i);
        if (std::fabs(d) < 1e-6f) {
            if (o < -h || o > h) return -1;
            continue;
        }
        float near = (-h - o) / d, far = (h - o) / d;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return -1;
    }
    return enter;
}

} // namespace

CouplingReading CouplingReading::Measure(const engine::Transform& hitch, const engine::Transform& point,
                                         engine::Vector3 boxSize, engine::Vector3 boxCentre) {
    const engine::Quaternion toHitch = hitch.Rotation().Inverse();
    const engine::Vector3 centre = toHitch * (point.TransformPoint(boxCentre) - hitch.Position());
    const engine::Vector3 half = boxSize * 0.5f;
    CouplingReading reading;
    reading.Sideways = centre.x;
    reading.Distance = -centre.z - half.z;
    const engine::Vector3 trailerForward = toHitch * point.Forward();
    reading.Angle = std::atan2(trailerForward.x, trailerForward.z) * RadToDeg;
    // The same test the coupling ray makes, without its length: in the point's own space.
    const engine::Quaternion toPoint = point.Rotation().Inverse();
    const engine::Vector3 origin = toPoint * (hitch.Position() - point.TransformPoint(boxCentre));
    const float entry = EntryDistance(origin, toPoint * -hitch.Forward(), half);
    reading.LinedUp = entry >= 0;
    if (reading.LinedUp) reading.Distance = entry;
    return reading;
}

} // namespace game
