#pragma once
// The offroad block of a level file ("offroad": track, mud, fords, rock fields): read and checked
// with the rest of the level, and laid into its ground heights (the bumps of rough ground and the
// dips of the fords).

#include "level/LevelDescription.h"

namespace engine {
class DataNode;
}

namespace game {

class OffroadGround {
public:
    // Reads the "offroad" block of the level's root, if it has one; issues name offroad.<field>.
    static void Read(const engine::DataNode& root, LevelOffroad& offroad);
    // Every ford is crossed by the route and lies apart from the water that fails the level; every
    // patch, ford and rock field lies on the terrain.
    static void Check(const engine::DataNode& root, const LevelDescription& level);
    // Lays the rough ground and the fords' dips into the level's heights (after the route and the
    // start pad are levelled; the start pad and the parking zone stay smooth).
    static void Shape(LevelDescription& level);

    // The line trucks wear into the ground: the route with its corners rounded off, as a truck
    // drives them, one point every metre or so.
    static std::vector<LevelMarker> TrackLine(const LevelDescription& level);
    // Whether a place lies inside a zone (turned by its heading).
    static bool Inside(const LevelZone& zone, float x, float z, float margin = 0);
    // Metres from a place to the nearest point of the route's polyline.
    static float DistanceToRoute(const LevelDescription& level, float x, float z);
    // Whether the route passes through the zone (tested every metre along it).
    static bool RouteCrosses(const LevelDescription& level, const LevelZone& zone);
};

} // namespace game
