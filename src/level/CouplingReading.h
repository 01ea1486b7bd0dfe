#pragma once
// How the truck's coupling point stands to the trailer's, as the coupling cue shows it while the
// player reverses: how far to go, how far off to the side, the angle between truck and trailer,
// and whether the truck's coupling ray, carried on straight back, meets the trailer's point.

#include "platform/engine/Math.h"

namespace engine {
class Transform;
} // namespace engine

namespace game {

struct CouplingReading {
    // Metres still to reverse: from the truck's coupling point back to the front of the
    // trailer's point, along the truck. Below 0 once the truck has gone past it.
    float Distance = 0;
    // Metres the trailer's point lies to the side of the truck's line: above 0 to the truck's
    // right, below 0 to its left. Reversing, steering towards that side closes it.
    float Sideways = 0;
    // Degrees the trailer is turned against the truck, seen from above; above 0 turned right.
    float Angle = 0;
    // The truck's coupling ray, carried on straight back, meets the trailer's point.
    bool LinedUp = false;

    // Reads a truck's coupling point (the ray starts there and points backwards) against a
    // trailer's point, a box of the given size and centre in its own space.
    static CouplingReading Measure(const engine::Transform& hitch, const engine::Transform& point,
                                   engine::Vector3 boxSize, engine::Vector3 boxCentre = {});
};

} // namespace game
