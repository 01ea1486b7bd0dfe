// The level files: a broken or inconsistent description fails with the file and the field.

#include "level/LevelFile.h"

#include <gtest/gtest.h>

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
        Broken{"route not starting at the truck",
               With(R"("route": [ { "at": [0, -60] })", R"("route": [ { "at": [0, -55] })"), "route",
               "a first point at the truck marker"},
        Broken{"gate off the route",
               With(R"("water": [)", R"("gates": [ { "at": [20, 0], "width": 10, "length": 30 } ],
                                                      "water": [)"),
               "gates[0].at", "on the route, within 5.5 m"},
        Broken{"gate facing against the route",
               With(R"("water": [)", R"("gates": [ { "at": [0, 0], "heading": 170, "width": 10,
                                                                   "length": 30 } ], "water": [)"),
               "gates[0].heading", "within 60 degrees of 0"},
        Broken{"water across the route",
               With(R"("at": [40, 0], "width": 20)", R"("at": [10, 0], "width": 20)"), "water[0].at",
               "the route runs into this water"},
        Broken{"cargo hazard far from the route",
               With(R"("water": [)", R"("cargoHazards": [ { "at": [-40, 0], "width": 4,
                                                                          "length": 10 } ], "water": [)"),
               "cargoHazards[0].at", "beside the route, within 24.0 m"},
        Broken{"landslide trigger off the route",
               With(R"("water": [)", R"("landslides": [ { "trigger": { "at": [-20, 0], "width": 10,
                                                      "length": 10 }, "stones": { "at": [-10, 0] } } ], "water": [)"),
               "landslides[0].trigger.at", "a zone the route runs through"},
        Broken{"landslide stones far from the road",
               With(R"("water": [)", R"("landslides": [ { "trigger": { "at": [0, 0], "width": 10,
                                                      "length": 10 }, "stones": { "at": [-40, 0] } } ], "water": [)"),
               "landslides[0].stones.at", "beside the route"},
        Broken{"a misspelt setting", With(R"("seed": 3)", R"("sed": 3)"), "sed", ""},
        Broken{"not JSON at all", "{ terrain", "levels/test.json", ""}));

} // namespace
