#pragma once
// The hill set's road, built from the route: every corner rounded into a bend a truck with a
// trailer can drive, a height profile that climbs where the level says so, a width per stretch.
// Its centre line, sampled every couple of metres, shapes the ground (the road cut into slopes
// and carried over dips on banks) and gives the ribbon, its edge lines and the driving line.
//
// In a level file the road is the optional block
//     "road": { "shoulder": 1.5, "bank": 0.9 }
// (metres of level verge beyond each edge; rise per metre of the cuttings and banks beside it).
// With it, each route point may also carry
//     "height": metres, the road's level at that point (otherwise the smoothed ground there),
//     "radius": metres, the bend at that corner (otherwise as wide as the straights allow, up
//               to 30 m; a bend takes at most half of each straight beside it),
//     "width":  metres, the road's width from that point on (otherwise the level's roadWidth).
// Beside the road, water lies in a basin a little below it. A level without the block keeps the plain
// corridor along its route (the offroad set).

#include "platform/engine/Math.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace game {

// What a route point adds to the road; NaN or 0 where the file says nothing.
struct LevelRoadPoint {
    float Height = std::numeric_limits<float>::quiet_NaN();
    float Radius = 0; // metres; 0 takes the widest bend that fits
    float Width = 0;  // metres; 0 keeps the width of the stretch before
};

// A point of the road's centre line.
struct LevelRoadSample {
    float X = 0, Z = 0;
    float Height = 0; // metres, the road surface
    float Width = 0;  // metres, edge to edge
    float Along = 0;  // metres from the start along the centre line
};

class LevelRoad {
public:
    static constexpr float MinRadius = 10.0f;     // metres: the tightest bend a trailer follows
    static constexpr float DefaultRadius = 30.0f; // metres
    static constexpr float MaxGrade = 0.16f;      // rise per metre a loaded truck climbs

    // A fault of the design, on route point Point: the field and what it should be.
    struct Fault {
        int Point = 0;
        std::string Field, Expected;
    };

    bool Designed = false; // the level has a road block
    float Shoulder = 1.5f;
    float Bank = 0.9f;
    // Metres of level ground beyond the shoulders: at least a ground cell's diagonal, so no cell
    // that the road crosses leans into a cutting or a bank and shows through the road.
    float Verge = 6.0f;
    std::vector<LevelRoadPoint> Points; // one per route point, in route order
    std::vector<LevelRoadSample> Samples;

    // Builds the centre line from the route's corners (x, z in metres); ground(x, z) gives the
    // height where a point has none; the first levelStart metres stay level (the start pad).
    // Returns what does not fit (a bend too tight, a stretch too steep).
    std::vector<Fault> Build(const std::vector<engine::Vector2>& route, float defaultWidth,
                             const std::function<float(float, float)>& ground, float levelStart);
    // The ground at x, z given its raw height: level with the road on it and its shoulders,
    // within Bank per metre of the road beyond them.
    float Shape(float x, float z, float raw) const;
    // Metres from x, z to the centre line (far when there is none).
    float DistanceTo(float x, float z) const;
    // The road's height at its point nearest to x, z (0 when there is no road).
    float HeightNear(float x, float z) const;
    // Points every spacing metres along the centre line, on the road surface: the line a
    // driver follows.
    std::vector<engine::Vector3> DrivingLine(float spacing) const;

private:
    struct Nearest {
        float Distance = 1e9f, Height = 0, HalfWidth = 0;
    };
    Nearest Project(size_t segment, float x, float z) const;
    void Profile(const std::vector<float>& pointAlong, const std::vector<float>& pointHeight,
                 float levelStart);
};

} // namespace game
