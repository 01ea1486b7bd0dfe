#pragma once
// The parking bay a level ends in: a marked box a little larger than the chosen truck and the
// trailer it tows, so that only a rig that stands in it, not one rolling through, fills its count.
// The level file places the bay (its middle and heading); its size comes from the rig.

#include "level/LevelDescription.h"

#include "platform/engine/Math.h"

namespace engine {
class Transform;
} // namespace engine
namespace game {

struct TruckSettings;
struct TrailerSettings;

class ParkingBay {
public:
    static constexpr float EndRoom = 1.2f;  // metres of bay before and behind the rig
    static constexpr float SideRoom = 0.8f; // metres of bay beside it
    static constexpr float Bumper = 0.3f;   // metres of bumper and lamps past a truck's chassis
    // Metres the trailer's kingpin sits behind the truck's coupling point once it is towed.
    static constexpr float KingpinBehind = 0.25f;

    // The rig's footprint, straight, along the truck: metres from the truck's origin to its
    // front (positive) and to the back of the rig (negative; the trailer's rear when towing).
    struct Rig {
        float Front = 3.8f, Back = -3.5f;
        float HalfWidth = 1.25f;
        // Metres along the truck from the rig's middle to the truck's origin: where the truck
        // stands, ahead of the bay's middle, when the rig fills the bay.
        float OriginAhead() const { return -(Front + Back) / 2; }
    };

    static Rig RigOf(const TruckSettings& truck, const TrailerSettings* trailer);
    // The bay on the level's parking place, sized to the rig.
    static LevelZone For(const LevelZone& place, const Rig& rig);
    // Whether a box (full size, centred at centre in its object's space) holds every corner of a
    // footprint: half width across, from front to back along the object at transform.
    static bool Holds(const engine::Transform& bay, engine::Vector3 size, engine::Vector3 centre,
                      const engine::Transform& object, float halfWidth, float front, float back);
};

} // namespace game
