#pragma once
// How a truck backs onto a trailer that waits turned against it: when reversing straight from
// where the truck stands would need too tight a turn, first a short set-up forward, then a
// reverse along the shortest arcs and straight that a truck of this turning circle drives
// (Dubins' paths, in reverse), ending in a straight run along the trailer's axis onto its
// kingpin. Positions are of the truck's rear axles' middle, which follows the path exactly.

#include "platform/engine/Math.h"

#include <vector>

namespace game {

// A place and heading on the ground plane: metres, and radians with 0 along +z and the angle
// growing towards +x (a right turn).
struct GroundPose {
    float X = 0, Z = 0;
    float Heading = 0;
};

struct CouplingPlanSettings {
    float TurnRadius = 8;          // metres: the circle the truck drives at the lock it plans with
    float FinalStraight = 7;       // metres of straight reversing along the trailer's axis to the end
    float ShortestStraight = 3.5f; // and the least of it, where there is no room for more
    float PastTheEnd = 3;          // metres the path runs on past the end, for the steering to aim at
    float Step = 0.25f;            // metres between the path's points
    float Room = 24;               // metres from the start that the paths may reach
    float TrailerClearance = 1.2f; // metres the truck's rear keeps from the trailer before the straight
    float RearOverhang = 1.3f;     // metres the truck reaches behind its rear axles' middle
};

// The trailer as an obstacle: its footprint on the ground.
struct GroundBox {
    GroundPose Centre;
    float Width = 2.5f, Length = 10; // metres
    // Metres from a point outside to the box; 0 inside.
    float DistanceTo(float x, float z) const;
};

class CouplingPlan {
public:
    CouplingPlan() = default;
    // Plans from the truck's rear axles (start) to where they stand when the coupling meets
    // (goal, heading the trailer's way), around the trailer's footprint. Found() tells whether
    // any way within the room was found.
    static CouplingPlan Make(GroundPose start, GroundPose goal, const GroundBox& trailer,
                             CouplingPlanSettings settings = {});

    bool Found() const { return !Backward.empty(); }
    // The set-up forward, start to its end (empty when the truck reverses from where it stands).
    const std::vector<engine::Vector3>& SetUp() const { return Forward; }
    // The reverse, from the set-up's end (or the start) to the goal and PastTheEnd beyond; y is 0.
    const std::vector<engine::Vector3>& Reverse() const { return Backward; }
    // The index of Reverse() at the goal.
    size_t GoalIndex() const { return Goal; }
    // Radians turned in all, forward and back: a measure of how hard the manoeuvre is.
    float Turning() const { return Turned; }
    // Metres of the final straight along the trailer's axis onto the goal.
    float Straight() const { return StraightMetres; }

    // The shortest forward path of a truck turning no tighter than radius from one pose to
    // another (Dubins' six words), sampled every step metres, start included; empty if none.
    static std::vector<GroundPose> Shortest(GroundPose from, GroundPose to, float radius, float step,
                                            float* turned = nullptr);

private:
    std::vector<engine::Vector3> Forward, Backward;
    size_t Goal = 0;
    float Turned = 0, StraightMetres = 0;
};

} // namespace game
