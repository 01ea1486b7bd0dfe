/*
 * Draws random spots from a seeded generator and keeps those that pass two tests, distance from
 * the route and distance from the level's zones and markers. Scatter and IsClear share these
 * tests, so a spot checked on its own gets the same answer as one drawn. The level is held by
 * reference and must outlive this object.
 */
#include "level/SceneryPlaces.h"

#include "level/LevelLayout.h"

#include "platform/engine/Random.h"

#include <cmath>

namespace game {

namespace {

// Metres a place keeps from the terrain's edge.
constexpr float EdgeRoom = 6.0f;

bool Near(const LevelZone& zone, float x, float z, float room) {
    return LevelLayout::DistanceToZone(zone, x, z) < room;
}

bool NearMarker(const LevelMarker& marker, float x, float z, float room) {
    return std::hypot(x - marker.X, z - marker.Z) < room;
}

} // namespace

SceneryPlaces::Places SceneryPlaces::Scatter() const {
    engine::Random rng;
    rng.Seed(Level.ScatterSeed);
    // Half the size less the edge room: a terrain 200 m across gives draws from -94 to 94.
    const float half = Level.Terrain.Size / 2 - EdgeRoom;
    auto draw = [&](int count, std::vector<engine::Vector3>& into) {
        for (int i = 0; i < count; ++i) {
            // Both numbers are drawn before the test, x first, so a rejected spot uses up as much
            // of the sequence as a kept one.
            float x = rng.Range(-half, half), z = rng.Range(-half, half);
            if (IsClear(x, z)) into.push_back({x, Level.HeightAt(x, z), z});
        }
    };
    Places places;
    draw(Level.Trees, places.Trees);
    // Rocks continue the same sequence, so changing the tree count moves the rocks too.
    draw(Level.Rocks, places.Rocks);
    return places;
}

bool SceneryPlaces::IsClear(float x, float z) const {
    return ClearOfRoute(x, z) && ClearOfZones(x, z);
}

// The road of a hill level is its designed centre line; elsewhere the route's line, which the
// worn track of an offroad level follows within a few metres at its rounded corners.
bool SceneryPlaces::ClearOfRoute(float x, float z) const {
    const float keep = Level.RoadWidth + RoadVerge;
    if (Level.Road.Designed && !Level.Road.Samples.empty()) return Level.Road.DistanceTo(x, z) > keep;
    return LevelLayout(Level).DistanceTo(x, z) > keep;
}

bool SceneryPlaces::ClearOfZones(float x, float z) const {
    // The circle round the marker can reject a spot the zone test would pass, such as one 10 m
    // from the middle of a small zone.
    if (NearMarker(Level.Parking.At, x, z, ParkingRoom) || Near(Level.Parking, x, z, Reach)) return false;
    for (const LevelZone& gate : Level.Gates) {
        LevelZone withSides = gate;
        // Widened on a copy, leaving the level's gate as it was: 8 m is tested as 17 m.
        withSides.Width += 2 * GateSide;
        if (Near(withSides, x, z, Reach)) return false;
    }
    for (const LevelZone& water : Level.Water)
        if (Near(water, x, z, WaterBank + Reach)) return false;
    for (const LevelZone& hazard : Level.CargoHazards)
        if (Near(hazard, x, z, Reach)) return false;
    for (const LevelOffroad::Ford& ford : Level.Offroad.Fords)
        if (Near(ford.Zone, x, z, WaterBank + Reach)) return false;
    for (const LevelOffroad::RockField& field : Level.Offroad.RockFields)
        if (Near(field.Zone, x, z, Reach)) return false;
    for (const LevelMarker* marker : {&Level.Truck, &Level.Trailer, &Level.OnFoot})
        if (NearMarker(*marker, x, z, MarkerRoom)) return false;
    return true;
}

} // namespace game
