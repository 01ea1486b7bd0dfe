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

// Completed in 35% to 55% of the countdown: a longer run is too hard a level, a shorter one a route
// that leaves the countdown without stakes.
TEST(LevelProverTest, OnlyACompletionInThirtyFiveToFiftyFivePercentOfTheCountdownProvesALevel) {
    struct Case {
        std::string outcome;
        double seconds;
        bool proved;
    };
    const Case cases[] = {
        {"completed", 100, true}, {"completed", 121, true},    {"completed", 121.5, false},
        {"completed", 77, true},  {"completed", 76.5, false},  {"failed", 30, false},
        {"time up", 221, false},  {"never set off", 0, false},
    };
    for (const Case& c : cases) {
        app::ProvingResult result;
        result.Outcome = c.outcome;
        result.Seconds = c.seconds;
        result.Countdown = 220;
        EXPECT_EQ(result.Proved(), c.proved) << c.outcome << " in " << c.seconds << " s of 220";
    }
}

// A truck that rolls through the bay while the parking count runs has not parked, whatever the time.
TEST(LevelProverTest, ATruckStillRollingWhileTheParkingCountRunsProvesNothing) {
    for (auto [speed, proved] :
         {std::pair{0.2f, true}, std::pair{0.99f, true}, std::pair{1.0f, false}, std::pair{3.5f, false}}) {
        app::ProvingResult result;
        result.Outcome = "completed";
        result.Seconds = 100;
        result.Countdown = 220;
        result.ParkingSpeed = speed;
        EXPECT_EQ(result.Proved(), proved) << speed << " m/s";
    }
}

// A level on gentle ground from its route (the truck at its first point, parking at its last)
// and the trailer's place.
std::string Level(const std::vector<std::pair<int, int>>& route, std::pair<int, int> trailer) {
    auto xz = [](std::pair<int, int> p) {
        return "[" + std::to_string(p.first) + ", " + std::to_string(p.second) + "]";
    };
    auto at = [&xz](std::pair<int, int> p) { return "{\"at\": " + xz(p) + "}"; };
    std::string points;
    for (const auto& p : route)
        points += (points.empty() ? "" : ", ") + at(p);
    const auto start = route.front(), end = route.back();
    return R"({"terrain": {"size": 240, "spacing": 4, "seed": 11, "relief": 2}, "route": [)" + points +
           R"(], "truck": )" + at(start) + R"(, "trailer": )" + at(trailer) + R"(, "onFoot": )" +
           at({start.first + 8, start.second}) + R"(, "parking": {"at": )" + xz(end) +
           R"(, "width": 10, "length": 16}, "levelEnd": )" + at({end.first, end.second + 6}) + "}";
}

// The ways a proof fails, each on a level of its own beside the game's shipped data:
//   hill1: a route zigzagging across the whole ground, kilometres too long for its countdown;
//   hill2: the trailer parked far aside, where reversing never reaches it;
//   hill3: a file the loader refuses.
TEST(LevelProverTest, TheCommandFailsOnLevelsNotCompletedInTimeAndKeepsTheirTapes) {
    const fs::path dir = fs::temp_directory_path() / ("prove-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "levels");
    for (const char* folder : {"scenes", "vehicles"})
        fs::copy(engine::AssetFiles::ShippedPath(folder), dir / "assets" / folder);
    std::vector<std::pair<int, int>> zigzag{{-70, -95}};
    for (int row = 0, z = -91; z < 74; ++row, z += 5)
        zigzag.push_back({row % 2 ? -100 : 100, z});
    zigzag.push_back({75, 80});
    std::ofstream(dir / "assets" / "levels" / "hill01.json") << Level(zigzag, {-70, -104});
    std::ofstream(dir / "assets" / "levels" / "hill02.json") << Level({{0, -60}, {0, 0}}, {40, -60});
    std::ofstream(dir / "assets" / "levels" / "hill03.json") << R"({"terrain": {}})";
    ChildSettings settings;
    settings.Environment = {"CARGO_ASSET_DIR=" + (dir / "assets").string()};
    ChildProcess program({CARGO_TRUCK_HEADLESS_EXE, "--prove-levels", "--levels", "hill1,hill2,hill3",
                          "--tapes", (dir / "tapes").string()},
                         settings);
    ASSERT_TRUE(program.Wait(std::chrono::seconds(300))) << program.Transcript();
    EXPECT_EQ(program.ExitCode(), 1) << program.Transcript();
    const std::string& out = program.Output();
    for (const char* row :
         {"hill1      Truck1  -         time up          221.0 s   100%    220 s",
          "hill1      Truck3  Trailer3  time up          221.0 s   100%    220 s",
          "hill2      Truck1  -         completed", "hill2      Truck3  Trailer3  not coupled",
          "hill3      Truck1  -         not loaded", "hill3      Truck3  Trailer3  not loaded",
          "NOT PROVED: time up", "NOT PROVED: not coupled", "NOT PROVED: under 35% of the countdown",
          "0 of 6 runs proved their level"})
        EXPECT_NE(out.find(row), std::string::npos) << row << "\n" << out;
    EXPECT_NE(
        program.Errors().find("level not loaded: " + (dir / "assets" / "levels" / "hill03.json").string()),
        std::string::npos)
        << program.Errors();
    const fs::path tape = dir / "tapes" / "hill1-truck1.tape";
    EXPECT_NE(out.find("watch a failed run with: cargo-truck --replay " + tape.string()), std::string::npos)
        << out;
    for (const char* name :
         {"hill1-truck1", "hill1-truck3-trailer3", "hill2-truck1", "hill2-truck3-trailer3"})
        EXPECT_TRUE(fs::is_regular_file(dir / "tapes" / (std::string(name) + ".tape"))) << name;
    fs::remove_all(dir);
}

} // namespace
