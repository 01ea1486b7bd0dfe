/*
 * Measures how hard a level is to drive and folds the result into one score. Turning comes from
 * the corners of the route itself, while steepness comes from a line of ground points sampled
 * along it, so the level's road and heights must be built before Of runs. Gates and hazards are
 * plain counts.
 */
#include "level/LevelDemands.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

constexpr float Pi = 3.14159265f;

// The route's line, every couple of metres, on the ground (a hill level's designed road).
std::vector<engine::Vector3> Line(const LevelDescription& level) {
    if (level.Road.Designed && !level.Road.Samples.empty()) return level.Road.DrivingLine(2);
    std::vector<engine::Vector3> line;
    for (size_t k = 1; k < level.Route.size(); ++k) {
        const LevelMarker &a = level.Route[k - 1], &b = level.Route[k];
        const float length = std::hypot(b.X - a.X, b.Z - a.Z);
        const int steps = std::max(1, static_cast<int>(length / 2));
        // Later segments skip their first point, which the previous segment already added as its
        // end.
        for (int i = k == 1 ? 0 : 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const float x = a.X + (b.X - a.X) * t, z = a.Z + (b.Z - a.Z) * t;
            line.push_back({x, level.HeightAt(x, z), z});
        }
    }
    return line;
}

float TurningOf(const std::vector<LevelMarker>& route) {
    float turned = 0;
    for (size_t k = 2; k < route.size(); ++k) {
        const float in = std::atan2(route[k - 1].X - route[k - 2].X, route[k - 1].Z - route[k - 2].Z);
        const float out = std::atan2(route[k].X - route[k - 1].X, route[k].Z - route[k - 1].Z);
        // The remainder takes the shorter way round: from 170 to -170 degrees counts as 20, not
        // 340.
        turned += std::fabs(std::remainder(out - in, 2 * Pi));
    }
    return turned * 180 / Pi;
}

float SteepestOf(const std::vector<engine::Vector3>& line) {
    float steepest = 0;
    size_t j = 0;
    std::vector<float> along{0}; // metres along the line to each point
    for (size_t i = 1; i < line.size(); ++i)
        along.push_back(along.back() + std::hypot(line[i].x - line[i - 1].x, line[i].z - line[i - 1].z));
    // Each point against the first one GradeWindow metres further on.
    for (size_t i = 0; i < line.size(); ++i) {
        // The distances never decrease, so j only moves forward and the whole line is read in one
        // pass.
        while (j < line.size() && along[j] - along[i] < LevelDemands::GradeWindow)
            ++j;
        // No later point has a full window ahead either; a line shorter than the window therefore
        // scores 0.
        if (j == line.size()) break;
        steepest = std::max(steepest, std::fabs(line[j].y - line[i].y) / (along[j] - along[i]));
    }
    return steepest;
}

} // namespace

LevelDemands LevelDemands::Of(const LevelDescription& level) {
    LevelDemands demands;
    demands.Turning = TurningOf(level.Route);
    demands.Steepest = SteepestOf(Line(level));
    demands.Gates = static_cast<int>(level.Gates.size());
    const LevelOffroad& ground = level.Offroad;
    demands.Hazards =
        static_cast<int>(level.Water.size() + level.Landslides.size() + level.CargoHazards.size() +
                         ground.Mud.size() + ground.Fords.size() + ground.RockFields.size());
    return demands;
}

float LevelDemands::Score() const {
    // Steepest is a ratio, so 250 degrees, a 0.06 grade, one gate and two hazards give 2.5 + 6 + 4
    // = 12.5.
    return Turning / 100 + Steepest * 100 + static_cast<float>(2 * Gates + Hazards);
}

} // namespace game
