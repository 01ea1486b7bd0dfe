// Proving levels: the level list a player types, which runs count as proved, and the command
// failing on a level the driver cannot finish in time.

#include "ChildProcess.h"

#include "app/LevelProver.h"
#include "platform/data/AssetFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using app::LevelPick;
using app::LevelProver;
using testsupport::ChildProcess;
using testsupport::ChildSettings;

TEST(LevelProverTest, LevelListsAreReadOrRefusedWithTheItemNamed) {
    // An empty levels list marks a text that must be refused, and error is then a piece of the
    // expected message; for accepted texts error is not looked at.
    struct Case {
        std::string text;
        std::vector<LevelPick> levels; // empty: refused
        std::string error;
    };
    // Numbers run from 1 to 15. One leading zero is accepted, as in offroad01, but hill003 is not.
    // A comma at the end does no harm, and hill15 named twice gives one entry.
    const Case cases[] = {
        {"hill3", {{false, 3}}, ""},
        {"hill3,offroad12", {{false, 3}, {true, 12}}, ""},
        {"offroad01,hill15,hill15,", {{true, 1}, {false, 15}}, ""},
        {"hill0", {}, "'hill0' is not a level"},
        {"hill16", {}, "'hill16' is not a level"},
        {"offroad-1", {}, "'offroad-1' is not a level"},
        {"hill 3", {}, "'hill 3' is not a level"},
        {"hill003", {}, "'hill003' is not a level"},
        {"Level3", {}, "'Level3' is not a level"},
        {"", {}, "no level named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        std::optional<std::vector<LevelPick>> levels = LevelProver::ParseLevels(c.text, error);
        if (c.levels.empty()) {
            EXPECT_FALSE(levels);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            ASSERT_TRUE(levels) << error;
            EXPECT_EQ(*levels, c.levels);
        }
    }
    std::string error;
    // The name of a mode without a number stands for its 15 levels.
    EXPECT_EQ(LevelProver::ParseLevels("offroad", error)->size(), 15u) << "a whole set";
}

TEST(LevelProverTest, OnlyACompletionWithinSixtyPercentOfTheCountdownProvesALevel) {
    struct Case {
        std::string outcome;
        double seconds;
        bool proved;
    };
    // The limit for a countdown of 220 is 0.6 × 220 = 132 seconds. Exactly 132 still counts and
    // 132.5 does not. Speed alone is not enough: the run that failed after 30 seconds is not
    // proved.
    const Case cases[] = {
        {"completed", 100, true}, {"completed", 132, true}, {"completed", 132.5, false},
        {"failed", 30, false},    {"time up", 221, false},  {"never set off", 0, false},
    };
    for (const Case& c : cases) {
        app::ProvingResult result;
        result.Outcome = c.outcome;
        result.Seconds = c.seconds;
        result.Countdown = 220;
        EXPECT_EQ(result.Proved(), c.proved) << c.outcome << " in " << c.seconds << " s of 220";
    }
}

// Hill level 1 with a route that zigzags across the whole ground: kilometres of corners, far too
// long for its 220 s countdown. The rest of the game's data is the shipped one.
std::string EndlessHillOne() {
    // The route starts where the truck stands and ends at the parking place, so the level is valid
    // and merely too long.
    std::string route = "{\"at\": [-70, -95]}";
    float z = -95;
    // z goes from -95 to 65 in steps of 8, which gives 21 corners with x switching between 100 and
    // -100. The 20 crossings between them are about 200 units each, some 4000 units in total.
    for (int row = 0; z < 70; ++row, z += 8)
        route += ", {\"at\": [" + std::string(row % 2 ? "-100" : "100") + ", " + std::to_string(z + 4) + "]}";
    route += ", {\"at\": [75, 80]}";
    return R"({
  "terrain": {"size": 240, "spacing": 4, "seed": 11, "relief": 2},
  "route": [)" +
           route + R"(],
  "truck": {"at": [-70, -95]},
  "trailer": {"at": [-70, -104]},
  "onFoot": {"at": [-62, -99]},
  "parking": {"at": [75, 80], "width": 10, "length": 16},
  "levelEnd": {"at": [75, 86]}
})";
}

// Builds an asset folder in which a single level differs, has the real program prove it, and
// checks the exit code, the printed table and the tapes.
TEST(LevelProverTest, TheCommandFailsOnALevelNotCompletedInTimeAndKeepsItsTape) {
    const fs::path dir = fs::temp_directory_path() / ("prove-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "levels");
    // Copied from the shipped data, so that the level file written next is the only thing made up
    // for this run.
    for (const char* folder : {"scenes", "vehicles"})
        fs::copy(engine::AssetFiles::ShippedPath(folder), dir / "assets" / folder);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the program starts.
    std::ofstream(dir / "assets" / "levels" / "hill01.json") << EndlessHillOne();
    ChildSettings settings;
    settings.Environment = {"CARGO_ASSET_DIR=" + (dir / "assets").string()};
    ChildProcess program({CARGO_TRUCK_HEADLESS_EXE, "--prove-levels", "--levels", "hill1", "--tapes",
                          (dir / "tapes").string()},
                         settings);
    // A generous limit in real time, since the program has two whole runs to simulate, each
    // lasting until the level's countdown is over.
    ASSERT_TRUE(program.Wait(std::chrono::seconds(300))) << program.Transcript();
    // 1 means that the proving ran and a level failed it; arguments the program refuses give 2.
    EXPECT_EQ(program.ExitCode(), 1) << program.Transcript();
    const std::string& out = program.Output();
    // Level 1 is tried twice, with truck 1, where a dash fills the trailer column, and with truck
    // 3 pulling trailer 3. That is why the summary speaks of 2 runs.
    EXPECT_NE(out.find("hill1      Truck1  -"), std::string::npos) << out;
    EXPECT_NE(out.find("hill1      Truck3  Trailer3"), std::string::npos) << out;
    // The run is stopped at 221 seconds, just past the countdown of 220. 221 / 220 is 100.45
    // percent, printed as 100%.
    EXPECT_NE(out.find("time up          221.0 s   100%    220 s  NOT PROVED: time up"), std::string::npos)
        << out;
    EXPECT_EQ(program.Errors(), "") << "the game's own data beside the level: no warning";
    EXPECT_NE(out.find("0 of 2 runs proved their level"), std::string::npos) << out;
    const fs::path tape = dir / "tapes" / "hill1-truck1.tape";
    EXPECT_NE(out.find("watch a failed run with: cargo-truck --replay " + tape.string()), std::string::npos)
        << out;
    // Both failed runs must leave a tape, because the hint printed above tells the player to watch
    // them.
    EXPECT_TRUE(fs::is_regular_file(tape));
    EXPECT_TRUE(fs::is_regular_file(dir / "tapes" / "hill1-truck3-trailer3.tape"));
    fs::remove_all(dir);
}

} // namespace
