// How the trucks handle on the levels' hills: a truck stopped with no throttle holds on the
// steepest road of every hill level as on its parking brake, and a truck turning at a walking
// pace there stays on its wheels.

#include "LevelFixture.h"

#include "level/LevelFile.h"

#include <cmath>

namespace {

using engine::Vector3;

// The steepest stretch of a designed road: where it climbs the most over 10 m.
struct Slope {
    Vector3 At, Uphill;
    float Grade = 0;
};

Slope SteepestRoad(const game::LevelDescription& level) {
    const std::vector<game::LevelRoadSample>& road = level.Road.Samples;
    Slope best;
    for (size_t i = 0, j = 0; i < road.size(); ++i) {
        while (j < road.size() && road[j].Along - road[i].Along < 10)
            ++j;
        if (j >= road.size()) break;
        float grade = (road[j].Height - road[i].Height) / (road[j].Along - road[i].Along);
        if (std::fabs(grade) <= std::fabs(best.Grade)) continue;
        Vector3 a{road[i].X, road[i].Height, road[i].Z}, b{road[j].X, road[j].Height, road[j].Z};
        best = {(a + b) * 0.5f, (grade > 0 ? b - a : a - b).Normalized(), grade};
    }
    return best;
}

class HandlingTest : public testsupport::LevelFixture {
protected:
    // On the level's steepest road, facing uphill, engine running, settled.
    Slope OnTheSteepestRoad(int hillLevel) {
        Play({.Level = hillLevel});
        IntoTheTruck();
        game::LevelFile::Result file = game::LevelFile::Load(game::LevelFile::PathOf(false, hillLevel));
        EXPECT_TRUE(file.Level) << file.Error;
        if (!file.Level) return {};
        Slope slope = SteepestRoad(*file.Level);
        Truck().GetTransform().SetRotation(
            engine::Quaternion::Euler(0, std::atan2(slope.Uphill.x, slope.Uphill.z) * 57.2957795f, 0));
        Teleport(slope.At, 0.2f);
        Steps(100);
        return slope;
    }
};

TEST_F(HandlingTest, AStoppedTruckHoldsOnTheSteepestRoadOfEveryHillLevel) {
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE("hill" + std::to_string(level));
        Slope slope = OnTheSteepestRoad(level);
        ASSERT_GT(std::fabs(slope.Grade), 0.02f);
        const Vector3 before = Truck().GetTransform().Position();
        Steps(500); // ten seconds, no pedal
        EXPECT_LT(Vector3::Distance(Truck().GetTransform().Position(), before), 0.2f)
            << "on a grade of " << slope.Grade;
    }
}

TEST_F(HandlingTest, TurningAtAWalkingPaceOnTheSteepestRoadDoesNotTipTheTruck) {
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE("hill" + std::to_string(level));
        OnTheSteepestRoad(level);
        game::TruckController& truck = *Truck().Truck();
        truck.Source = game::TruckController::InputSource::Direct;
        float lowest = 1;
        // Full lock at about 5 km/h: round across the slope and back down it.
        for (int step = 0; step < 50 * 8; ++step) {
            truck.DirectControls.Throttle = truck.SpeedKmh() < 5 ? 0.4f : 0;
            truck.DirectControls.Brake = truck.SpeedKmh() > 7 ? 0.3f : 0;
            truck.DirectControls.Steer = 1;
            Steps(1);
            lowest = std::min(lowest, Truck().GetTransform().Up().y);
        }
        EXPECT_GT(lowest, 0.8f) << "leaned past 37 degrees";
        EXPECT_EQ(Truck().TippedFor, 0);
    }
}

} // namespace
