// What a level asks of a driver: the measures on small levels whose turns and climb are known,
// and the shipped sets asking more from one level to the next.

#include "level/LevelDemands.h"
#include "level/LevelFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::LevelDemands;

// A right-angle bend and a 20 m climb over 200 m of designed road, a gate, a pond and a landslide.
const std::string Climb = R"({
  "terrain": { "size": 400, "seed": 3, "relief": 0 },
  "road": { "shoulder": 1.5, "bank": 0.9 },
  "route": [ { "at": [0, -150], "height": 0 }, { "at": [0, -100], "height": 0 },
             { "at": [0, 100], "height": 20, "radius": 20 }, { "at": [100, 100], "height": 20 } ],
  "truck": { "at": [0, -150] }, "trailer": { "at": [0, -159] }, "onFoot": { "at": [6, -150] },
  "parking": { "at": [100, 100], "heading": 90, "width": 10, "length": 16 },
  "gates": [ { "at": [0, 0], "width": 10, "length": 20 } ],
  "water": [ { "at": [40, 0], "width": 20, "length": 20 } ],
  "landslides": [ { "trigger": { "at": [0, 50], "width": 10, "length": 10 }, "stones": { "at": [12, 50] } } ],
  "levelEnd": { "at": [110, 100] }
})";

TEST(LevelDemands, MeasureTheTurningTheSteepestStretchGatesAndHazards) {
    game::LevelFile::Result result = game::LevelFile::Parse(Climb, "levels/climb.json");
    ASSERT_TRUE(result.Level) << result.Error;
    const LevelDemands demands = LevelDemands::Of(*result.Level);
    EXPECT_NEAR(demands.Turning, 90, 0.5f);
    // 20 m over 200 m, steeper where the climb eases in and out of the level stretches.
    EXPECT_GE(demands.Steepest, 0.099f);
    EXPECT_LT(demands.Steepest, 0.16f);
    EXPECT_EQ(demands.Gates, 1);
    EXPECT_EQ(demands.Hazards, 2);
    EXPECT_NEAR(demands.Score(), 0.9f + demands.Steepest * 100 + 2 + 2, 0.01f);
}

// Each set asks more as it goes: every level more than each level three or more places before it
// (a short level may follow a long one, as the countdowns have it), and its last five levels more
// than its first five in every measure: more turning, steeper stretches, more gates and hazards.
TEST(LevelDemands, EachShippedSetAsksMoreAsItGoes) {
    for (bool offroad : {false, true}) {
        SCOPED_TRACE(offroad ? "offroad" : "hill");
        std::vector<LevelDemands> set;
        for (int n = 1; n <= 15; ++n) {
            game::LevelFile::Result result = game::LevelFile::Load(game::LevelFile::PathOf(offroad, n));
            ASSERT_TRUE(result.Level) << result.Error;
            set.push_back(LevelDemands::Of(*result.Level));
        }
        for (size_t i = 3; i < set.size(); ++i)
            for (size_t before = 0; before + 3 <= i; ++before)
                EXPECT_GT(set[i].Score(), set[before].Score())
                    << "level " << i + 1 << " against level " << before + 1;
        LevelDemands first, last;
        for (size_t i = 0; i < 5; ++i) {
            for (auto [sum, one] : {std::pair{&first, &set[i]}, std::pair{&last, &set[set.size() - 5 + i]}}) {
                sum->Turning += one->Turning;
                sum->Steepest = std::max(sum->Steepest, one->Steepest);
                sum->Gates += one->Gates;
                sum->Hazards += one->Hazards;
            }
        }
        EXPECT_GT(last.Turning, first.Turning);
        EXPECT_GT(last.Steepest, first.Steepest);
        EXPECT_GT(last.Gates, first.Gates);
        EXPECT_GT(last.Hazards, first.Hazards);
    }
}

} // namespace
