// The level files: a broken or inconsistent description fails with the file and the field.

#include "WarningCapture.h"

#include "level/LevelFile.h"
#include "platform/data/AssetFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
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

// Returns a copy of Good with the first match of from replaced, so from must be long enough to hit
// the right field: "width": 10 finds the parking, because the water's width is 20. Text that is
// not found records a failure, and replace then throws out_of_range.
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
    // A 200 m terrain with 51 points a side has 50 cells of 4 m; the extra point closes the far
    // edge.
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
    // The block goes in after levelEnd, inside the same top-level object, so the rest of the level
    // stays as in Good.
    return With(R"("levelEnd": { "at": [0, 70] })", R"("levelEnd": { "at": [0, 70] }, )" + block);
}

// A user's asset folder (CARGO_ASSET_DIR) with a level of its own, a damaged one and one
// missing: the user's loads; the other two are the game's own, each with a warning naming the
// user's file.
TEST(LevelFile, AUsersLevelLoadsAndABrokenOrMissingOneIsTheShippedLevel) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("user-levels-" + std::to_string(::getpid()));
    // An earlier process with the same id may have left files here, and a stray hill03.json would
    // spoil the missing case.
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before a level is loaded.
    std::ofstream(dir / "levels" / "hill01.json") << Good;
    // Cut off after the first key, so it cannot be parsed. No file is written for level 3.
    std::ofstream(dir / "levels" / "hill02.json") << R"({"terrain": )";
    ::setenv("CARGO_ASSET_DIR", dir.c_str(), 1);
    const struct {
        int Id;
        bool Users;
        const char* Why; // in the warning; empty: none
    } cases[] = {{1, true, ""}, {2, false, "not a JSON object"}, {3, false, "missing"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("hill " + std::to_string(c.Id));
        // The relative name is the same under both roots, so it serves for the user's path and for
        // the shipped one.
        const std::string name = game::LevelFile::RelativeOf(false, c.Id);
        // Made anew for each case, so a warning from one level is not counted for the next.
        testsupport::WarningCapture warnings;
        game::LevelFile::Result file = game::LevelFile::LoadLevel(false, c.Id);
        ASSERT_TRUE(file.Level) << file.Error;
        EXPECT_EQ(file.Level->Source,
                  c.Users ? (dir / name).string() : engine::AssetFiles::ShippedDirectory() + "/" + name);
        // This has to stop the test on a wrong count, because the lines below read the first
        // warning.
        ASSERT_EQ(warnings.Warnings.size(), c.Users ? 0u : 1u);
        if (c.Users) continue;
        EXPECT_NE(warnings.Warnings[0].find((dir / name).string()), std::string::npos)
            << warnings.Warnings[0];
        EXPECT_NE(warnings.Warnings[0].find(c.Why), std::string::npos) << warnings.Warnings[0];
        EXPECT_NE(warnings.Warnings[0].find("the game's own " + name + " is used"), std::string::npos);
    }
    ::unsetenv("CARGO_ASSET_DIR");
    fs::remove_all(dir);
}

TEST(LevelFile, AnOffroadBlockRoughensTheGroundAndDipsTheFordsButKeepsTheStartLevel) {
    // Both levels come from the same text and seed, so a difference in height between them is the
    // offroad block's doing.
    game::LevelFile::Result plain = game::LevelFile::Parse(Good, "levels/test.json");
    game::LevelFile::Result rough = game::LevelFile::Parse(Offroad(), "levels/test.json");
    ASSERT_TRUE(plain.Level && rough.Level) << rough.Error;
    const game::LevelDescription &a = *plain.Level, &b = *rough.Level;
    ASSERT_EQ(b.Offroad.Fords.size(), 1u);
    // The bed should be 0.5 m lower, and the tolerance leaves room for the roughness on top: a
    // drop from 0.15 to 0.85 m passes.
    EXPECT_NEAR(b.HeightAt(0, 0), a.HeightAt(0, 0) - 0.5f, 0.35f) << "the ford's bed lies its depth down";
    EXPECT_NEAR(b.HeightAt(0, -60), b.HeightAt(0, -69), 0.02f) << "truck and trailer stand level";
    // The largest difference over 36 points on the 6 m track, from z -36 to -14. That stretch lies
    // between the start pad and the ford, which begins at z -5, and clear of the mud and the
    // rocks, so only roughness is measured.
    float differs = 0;
    for (float x : {-3.0f, 0.0f, 3.0f})
        for (float z = -36; z <= -14; z += 2)
            differs = std::max(differs, std::fabs(b.HeightAt(x, z) - a.HeightAt(x, z)));
    EXPECT_GT(differs, 0.1f) << "the track is rough";
    EXPECT_LT(differs, 0.6f) << "no more than its roughness";
}

// Text is a whole level file with one thing wrong. Field and Expected are looked for anywhere in
// the error, so either may be just a part of it, such as "route" for a fault in one of its points.
struct Broken {
    const char* What;
    std::string Text;
    const char* Field;    // named in the error
    const char* Expected; // part of what the error says was expected
};

// Shared by two sets of cases: those built on the flat level and, further down, those built on the
// hill road.
class BrokenLevel : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenLevel, FailsWithTheFileAndTheField) {
    const Broken& broken = GetParam();
    game::LevelFile::Result result = game::LevelFile::Parse(broken.Text, "levels/test.json");
    // A level that loads after all ends the case here, as there is then no error text to look
    // into.
    ASSERT_FALSE(result.Level) << broken.What;
    EXPECT_NE(result.Error.find("levels/test.json"), std::string::npos) << result.Error;
    EXPECT_NE(result.Error.find(broken.Field), std::string::npos) << result.Error;
    EXPECT_NE(result.Error.find(broken.Expected), std::string::npos) << result.Error;
}

// The terrain runs from -100 to 100. A parking zone centred on z 94 and 16 m long would reach 102,
// while the marker at -99 is refused though still inside, so markers need some margin. Water moved
// to x 10 with a width of 20 spans 0 to 20 and touches the route at x 0. The ford at z -10 is 40 m
// long, reaching from -30 to 10, and so overlaps the water zone.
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
        Broken{"not JSON at all", "{ terrain", "levels/test.json", ""},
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

// A hill road: a straight climb, a right-angle bend and a level stretch to the parking.
const std::string Hill = R"({
  "terrain": { "size": 200, "seed": 3, "relief": 4 },
  "roadWidth": 9,
  "road": { "shoulder": 1.5, "bank": 0.9 },
  "route": [ { "at": [-60, -80], "height": 2 }, { "at": [-60, 20], "height": 10, "radius": 15 },
             { "at": [60, 20], "height": 10 } ],
  "truck": { "at": [-60, -80] }, "trailer": { "at": [-60, -89] }, "onFoot": { "at": [-52, -80] },
  "parking": { "at": [60, 20], "heading": 90, "width": 10, "length": 16 },
  "water": [ { "at": [0, 40], "width": 16, "length": 12 } ],
  "levelEnd": { "at": [66, 20] }
})";

// The same replacement for the hill level. Several points there share a height of 10, so a case
// that means the bend includes the "radius" key in its search text.
std::string HillWith(const std::string& from, const std::string& to) {
    std::string text = Hill;
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(LevelRoad, FollowsItsRouteRoundsItsBendAndShapesTheGroundUnderIt) {
    game::LevelFile::Result result = game::LevelFile::Parse(Hill, "levels/hill.json");
    ASSERT_TRUE(result.Level) << result.Error;
    const game::LevelDescription& level = *result.Level;
    const std::vector<game::LevelRoadSample>& road = level.Road.Samples;
    // Enough samples for the checks along the road to mean something; the route is over 200 m
    // long.
    ASSERT_GT(road.size(), 50u);
    EXPECT_NEAR(road.front().X, -60, 1e-3f);
    EXPECT_NEAR(road.front().Z, -80, 1e-3f);
    EXPECT_NEAR(road.back().X, 60, 1e-3f);
    EXPECT_NEAR(road.front().Height, 2, 0.05f) << "the start keeps its level";
    EXPECT_NEAR(road.back().Height, 10, 0.05f);
    // Finds how near the road comes to the corner point at (-60, 20). The centre of a 15 m arc
    // lies 15 * sqrt 2, or 21.2 m, from a right-angled corner, so the arc itself passes 6.2 m from
    // it.
    float closest = 1e9f;
    for (size_t i = 0; i < road.size(); ++i) {
        const game::LevelRoadSample& s = road[i];
        closest = std::min(closest, std::hypot(s.X + 60, s.Z - 20));
        EXPECT_NEAR(level.HeightAt(s.X, s.Z), s.Height, 0.1f) << "the ground is level with the road at " << i;
        EXPECT_NEAR(s.Width, 9, 1e-3f);
        if (i > 0) {
            // Limits the climb between neighbouring samples to 16%, with a millimetre of slack for
            // rounding. The route climbs 8 m over 100 m, 8% on average, which leaves room for
            // easing in and out.
            EXPECT_LE(s.Height - road[i - 1].Height, 0.16f * (s.Along - road[i - 1].Along) + 1e-3f);
        }
    }
    // A 15 m bend through a right angle passes 15 * (sqrt 2 - 1) m inside the corner.
    EXPECT_NEAR(closest, 15 * (std::sqrt(2.0f) - 1), 0.3f);
    // Beside the road, the water lies in a basin below it, its surface under the basin's rim.
    const float floor = level.HeightAt(0, 40);
    // The road beside the water is at height 10, so the floor must be below about 8.9.
    EXPECT_LT(floor, level.Road.HeightNear(0, 40) - 1.1f);
    // The water is 12 m long around z 40 and ends at z 46, so this point is 1 m outside it.
    EXPECT_GT(level.HeightAt(0, 47), floor + 0.15f) << "the rim holds the water";
    // The driving line runs the road every 6 m or so, from the start to the parking.
    std::vector<engine::Vector3> line = level.Road.DrivingLine(6);
    EXPECT_NEAR(line.front().z, -80, 1e-3f);
    EXPECT_NEAR(line.back().x, 60, 1e-3f);
    // The last gap is left out because the road's length need not be a multiple of 6. The
    // distances are straight lines, slightly shorter than the road itself in the bend, which the
    // tolerance allows for.
    for (size_t i = 1; i + 1 < line.size(); ++i)
        EXPECT_NEAR(engine::Vector3::Distance(line[i - 1], line[i]), 6, 0.8f) << i;
}

// A right-angle bend uses up as much of each straight as its radius, so 90 m would take most of
// the 100 m climb; the limit of 50 is half of it. The two added points are only 8 m apart, too
// close for a 10 m bend. Raising the corner to 30 makes the climb 28 m in 100, or 28%. The last
// case takes out the road block, which makes the first height on the route an error.
INSTANTIATE_TEST_SUITE_P(
    Road, BrokenLevel,
    ::testing::Values(
        Broken{"a bend tighter than a trailer follows", HillWith(R"("radius": 15)", R"("radius": 6)"),
               "route[1].radius", "at least 10.0 m"},
        Broken{"a bend too wide for its straights", HillWith(R"("radius": 15)", R"("radius": 90)"),
               "route[1].radius", "at most 50.0 m here"},
        Broken{"a corner with no room for a bend",
               HillWith(R"("radius": 15 },)", R"("radius": 15 }, { "at": [-52, 20] }, { "at": [-52, 28] },)"),
               "route[2].at", "room for a bend of at least 10.0 m"},
        Broken{"a climb too steep", HillWith(R"("height": 10, "radius")", R"("height": 30, "radius")"),
               "route[1].height", "at most 16%"},
        Broken{"a road field without the road block",
               HillWith(R"("road": { "shoulder": 1.5, "bank": 0.9 },)", ""), "route[0].height", ""}));
