#pragma once
// Where a level's pieces lie against its route, on the ground plane: how far a point or a zone
// is from the route's line and which way the route runs there. The level file's checks use it
// to hold a level together (gates across the route, hazards beside it, water off it).

#include "level/LevelDescription.h"

namespace game {

class LevelLayout {
public:
    // Metres from the route's line within which a gate or a trigger counts as on the route,
    // beyond half the road's width; and how far beside the road's edge a hazard may lie.
    static constexpr float OnRouteMargin = 1.5f;
    static constexpr float BesideMargin = 10.0f;
    // Degrees a gate may be turned from the route's direction where it stands.
    static constexpr float GateTurnLimit = 60.0f;

    explicit LevelLayout(const LevelDescription& level) : Level(level) {}

    // Metres from the route's line to a point; a very large number for a route of one point.
    float DistanceTo(float x, float z) const;
    // Metres from the route's line to the nearest part of a zone; 0 when the route runs through it.
    float DistanceTo(const LevelZone& zone) const;
    // The route's heading in degrees (0 along +z, 90 along +x) where it passes closest to a point.
    float HeadingNear(float x, float z) const;
    // Degrees from one heading to another, -180..180.
    static float Turn(float from, float to);
    // Whether a point lies inside a zone.
    static bool Inside(const LevelZone& zone, float x, float z);

    // Metres from the route's line a gate, a landslide trigger may be: on the route.
    float OnRoute() const { return Level.RoadWidth / 2 + OnRouteMargin; }
    // Metres from the route's line a hazard may be: beside the road.
    float Beside() const { return Level.RoadWidth / 2 + BesideMargin; }

private:
    const LevelDescription& Level;
};

} // namespace game
