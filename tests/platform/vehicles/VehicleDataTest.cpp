/*
 * Checks that truck and trailer settings can be loaded whatever the data file holds: a usable
 * value is taken, and anything else leaves the built-in value in place with a warning.
 * Default-constructed settings serve as the built-in values to compare with, and a WarningCapture
 * made before the load collects the warnings to count. The tests go from the bundled files,
 * through damaged text given straight to the parser, to paths that are missing or are not regular
 * files.
 */
#include "WarningCapture.h"

#include "platform/vehicles/VehicleData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine;
using testsupport::WarningCapture;

namespace {

TEST(VehicleData, BundledFilesLoadCleanly) {
    WarningCapture warnings;
    for (int id = 1; id <= 5; ++id) {
        // The name inside the file must match the number in its file name, which catches a file
        // copied and not edited.
        TruckSettings settings =
            VehicleData::LoadTruck(VehicleData::Directory() + "/truck" + std::to_string(id) + ".json");
        EXPECT_EQ(settings.Name, "Truck" + std::to_string(id));
        EXPECT_EQ(settings.HasCoupling, id > 2) << "trucks 3 to 5 pull a trailer";
    }
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ(
            VehicleData::LoadTrailer(VehicleData::Directory() + "/trailer" + std::to_string(id) + ".json")
                .Name,
            "Trailer" + std::to_string(id));
    // One capture spans both loops, so a warning from any of the eight files fails here, and
    // comparing the lists prints its text.
    EXPECT_EQ(warnings.Warnings, std::vector<std::string>{});
}

TEST(VehicleData, DamagedDataFallsBackToTheBuiltInValuesWithAWarning) {
    struct Case {
        const char* Name;
        const char* Text;
        int Warnings;
    };
    TruckSettings builtIn;
    // A key that is absent is no damage: "{}" gives the built-in values without a warning. Gear
    // ratios must not rise from one gear to the next, so 1, 2, 3 is refused although each number
    // is valid.
    for (Case c : {Case{"not json", "{ mass: 3", 1}, Case{"not an object", "[1, 2]", 1},
                   Case{"wrong type", R"({"mass": "heavy"})", 1}, Case{"out of range", R"({"mass": -5})", 1},
                   Case{"rising ratios", R"({"gearbox": {"ratios": [1, 2, 3]}})", 1},
                   Case{"missing keys", R"({})", 0}}) {
        WarningCapture warnings;
        TruckSettings settings = VehicleData::ParseTruck(c.Text, c.Name);
        EXPECT_EQ(settings.Mass, builtIn.Mass) << c.Name;
        EXPECT_EQ(settings.GearRatios, builtIn.GearRatios) << c.Name;
        EXPECT_EQ(static_cast<int>(warnings.Warnings.size()), c.Warnings) << c.Name;
    }
}

TEST(VehicleData, GoodValuesBesideABadOneAreKept) {
    WarningCapture warnings;
    TruckSettings settings =
        VehicleData::ParseTruck(R"({"mass": 9000, "engine": {"maxTorque": true}})", "mixed");
    EXPECT_EQ(settings.Mass, 9000.0f);
    EXPECT_EQ(settings.MaxTorque, TruckSettings{}.MaxTorque);
    // Must stop the test when it fails, since the next line indexes the first warning.
    ASSERT_EQ(warnings.Warnings.size(), 1u);
    // A warning names the source passed to the parser and the dotted path of the key.
    EXPECT_NE(warnings.Warnings[0].find("mixed: engine.maxTorque"), std::string::npos);
}

TEST(VehicleData, MissingFileGivesTheBuiltInTrailer) {
    WarningCapture warnings;
    TrailerSettings settings = VehicleData::LoadTrailer("/nonexistent/trailer9.json");
    EXPECT_EQ(settings.Name, TrailerSettings{}.Name);
    EXPECT_EQ(warnings.Warnings.size(), 1u);
}

// Something other than a file where a data file should be is refused at once: a FIFO with no
// writer would block the scene load for ever, a device would be read without end.
TEST(VehicleData, NonRegularFileIsRefusedAndGivesTheBuiltInTruck) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("vehicle-data-" + std::to_string(::getpid()));
    // Leftovers under the same name would make mkfifo and the symlink calls fail because the names
    // exist.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.json");
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo.json", dir / "link.json");
    std::ofstream(dir / "truck.json") << R"({"mass": 9000})";
    // A link is judged by what it points to: this one must load, while the link to the FIFO must
    // be refused.
    fs::create_symlink(dir / "truck.json", dir / "good-link.json");
    struct Case {
        fs::path path;
        bool read;
    };
    const Case cases[] = {
        {dir / "fifo.json", false}, {dir / "link.json", false}, {dir / "folder.json", false},
        {"/dev/zero", false},       {dir / "truck.json", true}, {dir / "good-link.json", true},
    };
    for (const Case& c : cases) {
        WarningCapture warnings;
        TruckSettings settings = VehicleData::LoadTruck(c.path.string());
        // 9000 differs from the built-in mass, so it shows whether the file was really read.
        EXPECT_EQ(settings.Mass, c.read ? 9000.0f : TruckSettings{}.Mass) << c.path;
        ASSERT_EQ(warnings.Warnings.size(), c.read ? 0u : 1u) << c.path;
        if (!c.read) {
            EXPECT_NE(warnings.Warnings[0].find("not a regular file"), std::string::npos) << c.path;
        }
    }
    fs::remove_all(dir);
}

} // namespace
