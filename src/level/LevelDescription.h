#pragma once
// A level as data (assets/levels/<set><NN>.json): its ground, road, route, markers, zones and
// hazards, end point and scattered trees and rocks. Read and checked once by LevelFile; the
// scene builds the level's objects from it.

#include "level/LevelRoad.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// A place on the ground: x and z in metres, a heading in degrees (0 looks along +z); the
// height comes from the terrain.
struct LevelMarker {
    float X = 0, Z = 0;
    float Heading = 0;
};

// A box-shaped zone standing on the ground, turned by its heading.
struct LevelZone {
    LevelMarker At;
    float Width = 8, Length = 8; // metres
};

struct LevelTerrain {
    float Size = 240;  // metres along x and z, centred on the origin
    float Spacing = 4; // metres between height samples
    std::uint32_t Seed = 1;
    float Relief = 6; // metres of the seeded rolling ground, highest to lowest
    // Hills and dips added on top: x, z, height (metres, negative for a dip), radius.
    struct Bump {
        float X = 0, Z = 0, Height = 0, Radius = 20;
    };
    std::vector<Bump> Bumps;
};

struct LevelLandslide {
    LevelZone Trigger;  // entering it drops the stones
    LevelMarker Stones; // where the stones wait above the road
    int StoneCount = 8;
};

// The offroad set's ground: a worn track along the route over rough ground, mud that slows, fords
// of shallow water that splash the tyres and slow, and rock fields beside the track. Empty for a
// level that leaves the block out.
struct LevelOffroad {
    struct Track {
        float Width = 0;     // metres of worn ground along the route; 0: no track drawn
        float Roughness = 0; // metres of bumps, highest to lowest, laid over the ground and the track
    };
    struct Patch {
        LevelZone Zone;
        float Drag = 0.4f; // share of a body's speed over the ground lost per second inside
    };
    struct Ford {
        LevelZone Zone;
        float Depth = 0.5f; // metres of water over the ford's bed
        float Drag = 0.3f;
    };
    struct RockField {
        LevelZone Zone;
        int Rocks = 12;
        std::uint32_t Seed = 1;
    };
    Track Ground;
    std::vector<Patch> Mud;
    std::vector<Ford> Fords;
    std::vector<RockField> RockFields;
};

struct LevelDescription {
    std::string Source; // the file it came from
    LevelTerrain Terrain;
    float RoadWidth = 8;            // metres; the road is drawn along the route in the hill set
    LevelRoad Road;                 // the designed road of a level with a road block
    std::vector<LevelMarker> Route; // the way the driver is meant to follow, start to parking
    LevelMarker Truck, Trailer, OnFoot;
    LevelZone Parking;
    std::vector<LevelZone> Gates, Water, CargoHazards;
    std::vector<LevelLandslide> Landslides;
    LevelMarker LevelEnd;
    std::uint32_t ScatterSeed = 1;
    int Trees = 60, Rocks = 20;
    LevelOffroad Offroad;

    // Ground height at a world x, z (metres), the road corridor levelled.
    float HeightAt(float x, float z) const;
    // Builds the designed road's centre line from the route; returns what does not fit.
    std::vector<LevelRoad::Fault> BuildRoad();
    // Builds the height samples (after BuildRoad); HeightAt reads them afterwards.
    void BuildHeights();
    int Samples() const { return static_cast<int>(Terrain.Size / Terrain.Spacing) + 1; }
    std::vector<float> Heights; // Samples() x Samples(), row-major from (-Size/2, -Size/2)
    // Metres: the still surface of each water zone (by BuildHeights), over the flat bed of the
    // basin it lies in and under the ground round it, so it shows edge to edge on any slope.
    std::vector<float> WaterSurfaces;

private:
    float BasinBed(const LevelZone& water) const;
    void DigBasins();
    float RawHeight(float x, float z) const;
    // The raw ground averaged over a wide window: where a road runs without a height of its own.
    float SmoothedHeight(float x, float z) const;
};

} // namespace game
