// How the trucks handle on the levels' hills: a truck stopped with no throttle holds on the
// steepest road of every hill level as on its parking brake, and a truck turning at a walking
// pace there, or driven across the steepest grass or snow beside the road, stays on its wheels.

#include "LevelFixture.h"

#include "level/LevelFile.h"
#include "level/LevelLayout.h"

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

constexpr float MostGrade = 0.65f; // tan 33 degrees

// Rise over run of the ground at p, over 8 m, pointing uphill.
Vector3 Gradient(const game::LevelDescription& level, Vector3 p) {
    const float dx = level.HeightAt(p.x + 4, p.z) - level.HeightAt(p.x - 4, p.z);
    const float dz = level.HeightAt(p.x, p.z + 4) - level.HeightAt(p.x, p.z - 4);
    return Vector3{dx, 0, dz} * (1.0f / 8);
}

// Ground a truck may drive over at a walking pace for ten seconds: within 16 m of p no steeper
// than MostGrade anywhere, and away from the water's basins.
bool DrivableAround(const game::LevelDescription& level, Vector3 p) {
    for (const game::LevelZone& water : level.Water)
        if (game::LevelLayout::DistanceToZone(water, p.x, p.z) < 20) return false;
    for (float r = 0; r <= 16; r += 4)
        for (int k = 0; k < 12; ++k) {
            const float a = static_cast<float>(k) * 3.14159265f / 6;
            if (Gradient(level, p + Vector3{std::cos(a), 0, std::sin(a)} * r).Length() > MostGrade)
                return false;
            if (r == 0) break;
        }
    return true;
}

// The steepest grass or snow beside a level's road that a truck may drive onto, out to 40 m from
// the road over 8 m of ground, among ground no steeper than 33 degrees all round (the road's
// cuttings and banks, and the water's basins, are steeper and no ground to drive).
Slope SteepestGroundBeside(const game::LevelDescription& level) {
    Slope best;
    const float past = level.RoadWidth / 2 + level.Road.Shoulder + level.Road.Verge + 8;
    const std::vector<game::LevelRoadSample>& road = level.Road.Samples;
    for (size_t i = 1; i + 1 < road.size(); i += 5) {
        Vector3 along{road[i + 1].X - road[i - 1].X, 0, road[i + 1].Z - road[i - 1].Z};
        along = along.Normalized();
        const Vector3 side{along.z, 0, -along.x};
        for (float off = past; off <= 40; off += 4)
            for (float sign : {-1.0f, 1.0f}) {
                const Vector3 p = Vector3{road[i].X, 0, road[i].Z} + side * (off * sign);
                if (level.Road.DistanceTo(p.x, p.z) < past - 0.5f) continue; // another stretch's road
                const Vector3 uphill = Gradient(level, p);
                const float grade = uphill.Length();
                if (grade <= best.Grade || !DrivableAround(level, p)) continue;
                best = {{p.x, level.HeightAt(p.x, p.z), p.z}, uphill.Normalized(), grade};
            }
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

// Off the road on the steepest grass or snow slope within reach, across it at a walking pace and
// then turning at full lock down and up it, every truck stays on its wheels.
TEST_F(HandlingTest, DrivingAcrossTheSteepestSlopeBesideTheRoadAtAWalkingPaceDoesNotTipATruck) {
    for (int level = 1; level <= 15; ++level) {
        game::LevelFile::Result file = game::LevelFile::Load(game::LevelFile::PathOf(false, level));
        ASSERT_TRUE(file.Level) << file.Error;
        const Slope slope = SteepestGroundBeside(*file.Level);
        for (int truckId : {1, 5}) {
            for (float turn : {-1.0f, 1.0f}) {
                SCOPED_TRACE("hill" + std::to_string(level) + " truck " + std::to_string(truckId) +
                             " turning " + (turn > 0 ? "right" : "left"));
                Play({.Level = level, .Truck = truckId, .Trailer = 1});
                IntoTheTruck();
                // Across the slope, uphill on the truck's left.
                const Vector3 across{-slope.Uphill.z, 0, slope.Uphill.x};
                Truck().GetTransform().SetRotation(
                    engine::Quaternion::Euler(0, std::atan2(across.x, across.z) * 57.2957795f, 0));
                Teleport(slope.At, 0.3f);
                Steps(50);
                game::TruckController& truck = *Truck().Truck();
                truck.Source = game::TruckController::InputSource::Direct;
                float lowest = 1;
                for (int step = 0; step < 50 * 10; ++step) {
                    truck.DirectControls.Throttle = truck.SpeedKmh() < 5 ? 0.4f : 0;
                    truck.DirectControls.Brake = truck.SpeedKmh() > 7 ? 0.3f : 0;
                    truck.DirectControls.Steer = step < 50 * 3 ? 0 : turn;
                    Steps(1);
                    lowest = std::min(lowest, Truck().GetTransform().Up().y);
                }
                EXPECT_GT(lowest, 0.6f) << "leaned past 53 degrees on a grade of " << slope.Grade;
                EXPECT_EQ(Truck().TippedFor, 0) << "on a grade of " << slope.Grade;
            }
        }
    }
}

} // namespace
