#pragma once
// Where a level's seeded trees and rocks stand. The places are drawn from the level's scatter
// seed over its terrain and kept only where they stand clear of what the level is played on or
// looked at up close, as its file lays it out: the road or the worn track with a verge, the
// parking zone, gates with their posts and guard's hut, water with its banks, fords, rock fields,
// cargo barriers and the start markers. A place that is not clear is dropped, not moved, so a
// level's other trees stay where they were.

#include "level/LevelDescription.h"

#include "platform/engine/Math.h"

#include <vector>

namespace game {

class SceneryPlaces {
public:
    // Metres of verge between the road's (or track's) edge and the nearest trunk or rock, past
    // the road's own half width; the old rule of the scatter, kept.
    static constexpr float RoadVerge = 5.0f;
    // Metres of room round the parking zone's middle: the truck swings in there.
    static constexpr float ParkingRoom = 14.0f;
    // Metres a tree's crown or a rock reaches from where it stands.
    static constexpr float Reach = 3.0f;
    // Metres of bank and stones round the water beyond its zone.
    static constexpr float WaterBank = 1.5f;
    // Metres a gate's posts and hut stand beside its zone, across the road.
    static constexpr float GateSide = 4.5f;
    // Metres of room round a marker: the truck, its trailer and where the player starts on foot.
    static constexpr float MarkerRoom = 6.0f;

    struct Places {
        std::vector<engine::Vector3> Trees, Rocks; // on the ground, world metres
    };

    explicit SceneryPlaces(const LevelDescription& level) : Level(level) {}

    // The level's trees and rocks: its tree and rock counts drawn in turn from its scatter seed,
    // those that are not clear left out.
    Places Scatter() const;
    // Whether scenery may stand at x, z (metres) without reaching into anything listed above.
    bool IsClear(float x, float z) const;

private:
    bool ClearOfRoute(float x, float z) const;
    bool ClearOfZones(float x, float z) const;

    const LevelDescription& Level;
};

} // namespace game
