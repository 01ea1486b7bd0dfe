#pragma once
// What a level asks of a driver, measured from its description: how much the route turns, its
// steepest stretch, the gates to stop at and the hazards along the way. Each set of levels asks
// more from one level to the next; the shipped levels are held to that.

#include "level/LevelDescription.h"

namespace game {

struct LevelDemands {
    float Turning = 0;  // degrees the route turns in all, either way
    float Steepest = 0; // the steepest rise or fall over GradeWindow metres of the route, rise over run
    int Gates = 0;
    // Water beside the road, landslides, cargo hazards, mud, fords and rock fields.
    int Hazards = 0;

    static constexpr float GradeWindow = 40.0f; // metres

    // Measures a level read by LevelFile (its heights built).
    static LevelDemands Of(const LevelDescription& level);
    // One figure to rank levels by: a point for every 100 degrees of turning, every 1% of the
    // steepest grade and every hazard, two for every gate.
    float Score() const;
};

} // namespace game
