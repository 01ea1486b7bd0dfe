// The level files: a broken or inconsistent description fails with the file and the field.

#include "level/LevelFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A small consistent level; each case below breaks one thing of it.
const std::string Good = R"({
  "terrain": { "size": 200, "seed": 3 },
  "route": [ { "at": [0, -60] }, { "at": [0, 60] } ],
  "truck": { "at": [0, -60] }, "trailer": { "at": [0, -69] }, "onFoot": { "at": [6, -60] },
  "parking": { "at": [0, 60], "width": 10, "length": 16 },
  "water": [ { "at": [40, 0], "width": 20, "length": 20 } ],
  "levelEnd": { "at": [0, 70] }
})";

std::string With(const std::string& from, const std::string& to) {
    std::string text = Good;
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(LevelFile, AConsistentLevelLoadsWithItsGround) {
    game::LevelFile::Result result = game::LevelFile::Parse(Good, "levels/test.json");
    ASSERT_TRUE(result.Level) << result.Error;
    EXPECT_EQ(result.Level->Route.size(), 2u);
    EXPECT_EQ(result.Level->Heights.size(), static_cast<size_t>(51 * 51));
    // The start pad is level: truck and trailer stand at one height.
    EXPECT_NEAR(result.Level->HeightAt(0, -60), result.Level->HeightAt(0, -69), 0.02f);
}

// The same level with an offroad block: a rough worn track, a ford across the route, mud.
std::string Offroad(const std::string& block = R"("offroad": {
    "track": { "width": 6, "roughness": 0.6 },
    "fords": [ { "at": [0, 0], "heading": 0, "width": 20, "length": 10, "depth": 0.5 } ],
    "mud": [ { "at": [0, 30], "width": 12, "length": 14, "drag": 0.4 } ],
    "rockFields": [ { "at": [20, -20], "width": 20, "length": 20, "rocks": 10 } ] })") {
    return With(R"("levelEnd": { "at": [0, 70] })", R"("levelEnd": { "at": [0, 70] }, )" + block);
}

TEST(LevelFile, AnOffroadBlockRoughensTheGroundAndDipsTheFordsButKeepsTheStartLevel) {
    game::LevelFile::Result plain = game::LevelFile::Parse(Good, "levels/test.json");
    game::LevelFile::Result rough = game::LevelFile::Parse(Offroad(), "levels/test.json");
    ASSERT_TRUE(plain.Level && rough.Level) << rough.Error;
    const game::LevelDescription &a = *plain.Level, &b = *rough.Level;
    ASSERT_EQ(b.Offroad.Fords.size(), 1u);
    EXPECT_NEAR(b.HeightAt(0, 0), a.HeightAt(0, 0) - 0.5f, 0.35f) << "the ford's bed lies its depth down";
    EXPECT_NEAR(b.HeightAt(0, -60), b.HeightAt(0, -69), 0.02f) << "truck and trailer stand level";
    float differs = 0;
    for (float x : {-3.0f, 0.0f, 3.0f})
        for (float z = -36; z <= -14; z += 2)
            differs = std::max(differs, std::fabs(b.HeightAt(x, z) - a.HeightAt(x, z)));
    EXPECT_GT(differs, 0.1f) << "the track is rough";
    EXPECT_LT(differs, 0.6f) << "no more than its roughness";
}

struct Broken {
    const char* What;
    std::string Text;
    const char* Field;    // named in the error
    const char* Expected; // part of what the error says was expected
};

class BrokenLevel : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenLevel, FailsWithTheFileAndTheField) {
    const Broken& broken = GetParam();
    game::LevelFile::Result result = game::LevelFile::Parse(broken.Text, "levels/test.json");
    ASSERT_FALSE(result.Level) << broken.What;
    EXPECT_NE(result.Error.find("levels/test.json"), std::string::npos) << result.Error;
    EXPECT_NE(result.Error.find(broken.Field), std::string::npos) << result.Error;
    EXPECT_NE(result.Error.find(broken.Expected), std::string::npos) << result.Error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevel,
    ::testing::Values(
        Broken{"marker off the terrain",
               With(R"("onFoot": { "at": [6, -60] })", R"("onFoot": { "at": [6, -99] })"), "onFoot",
               "on the terrain"},
        Broken{"parking outside the terrain",
               With(R"("parking": { "at": [0, 60])", R"("parking": { "at": [0, 94])"), "parking",
               "on the terrain"},
        Broken{"route not ending in the parking", With(R"({ "at": [0, 60] } ])", R"({ "at": [30, 30] } ])"),
               "route", "inside the parking zone"},
        Broken{"truck starting in water",
               With(R"("truck": { "at": [0, -60] })", R"("truck": { "at": [40, 0] })"), "truck",
               "outside the water"},
        Broken{"a number of the wrong kind", With(R"("width": 10)", R"("width": "wide")"), "parking.width",
               "number"},
        Broken{"a required place missing", With(R"("levelEnd": { "at": [0, 70] })", R"("levelEnd": {})"),
               "levelEnd", "at"},
        Broken{"a misspelt setting", With(R"("seed": 3)", R"("sed": 3)"), "sed", ""},
        Broken{"not JSON at all", "{ terrain", "levels/test.json", ""},
        Broken{"a route through the water",
               With(R"("water": [ { "at": [40, 0])", R"("water": [ { "at": [0, 0])"), "water",
               "the route keeps out of"},
        Broken{"a ford off the route",
               Offroad(R"("offroad": { "fords": [ { "at": [-40, 0], "width": 10, "length": 10 } ] })"),
               "offroad.fords", "a crossing on the route"},
        Broken{"a ford in the deep water",
               Offroad(R"("offroad": { "fords": [ { "at": [40, -10], "width": 10, "length": 40 } ] })"),
               "offroad.fords", "apart from the level's water zones"},
        Broken{"mud off the terrain",
               Offroad(R"("offroad": { "mud": [ { "at": [0, 120], "width": 10, "length": 10 } ] })"),
               "offroad.mud", "on the terrain"},
        Broken{"a drag out of range",
               Offroad(R"("offroad": { "mud": [ { "at": [0, 30], "width": 9, "length": 9, "drag": 7 } ] })"),
               "drag", "from 0 to 2"}));

} // namespace
