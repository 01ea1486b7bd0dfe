/*
 * Checks how truck and trailer settings are read from JSON, and what replaces them when a file is
 * missing, damaged or describes a vehicle that cannot drive. ParseTruck and ParseTrailer take
 * text, LoadTruck and LoadTrailer take a path, and all of these fall back to built-in values;
 * LoadGameTruck and LoadGameTrailer take a number, look in the user's folder and fall back to the
 * shipped file. Fallbacks are judged twice, by the settings returned and by the warnings that a
 * WarningCapture gathers while it is in scope, so it must be declared before the load under test.
 */
#include "WarningCapture.h"

#include "platform/data/AssetFiles.h"
#include "vehicles/VehicleData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine;
using namespace game;
using testsupport::WarningCapture;

namespace {

TEST(VehicleData, BundledFilesLoadCleanly) {
    WarningCapture warnings;
    for (int id = 1; id <= 5; ++id) {
        TruckSettings settings =
            VehicleData::LoadTruck(VehicleData::Directory() + "/truck" + std::to_string(id) + ".json");
        EXPECT_EQ(settings.Name, "Truck" + std::to_string(id));
        // The coupling flag must follow the truck's number: truck 2 gives false, truck 3 gives
        // true.
        EXPECT_EQ(settings.HasCoupling, id > 2) << "trucks 3 to 5 pull a trailer";
    }
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ(
            VehicleData::LoadTrailer(VehicleData::Directory() + "/trailer" + std::to_string(id) + ".json")
                .Name,
            "Trailer" + std::to_string(id));
    // Comparing with an empty list rather than checking the size makes a failure print the text of
    // the unexpected warnings. One capture spans all eight loads.
    EXPECT_EQ(warnings.Warnings, std::vector<std::string>{});
}

TEST(VehicleData, DamagedDataFallsBackToTheBuiltInValuesWithAWarning) {
    // Warnings is the exact number expected, so a mistake reported twice fails just as a silent
    // one does.
    struct Case {
        const char* Name;
        const char* Text;
        int Warnings;
    };
    // Default-constructed settings are the reference for the built-in values, so the test holds no
    // copy of the numbers.
    TruckSettings builtIn;
    // Each text has at most one mistake. An empty object has none: absent keys quietly keep their
    // built-in values, hence 0 warnings.
    for (Case c : {Case{"not json", "{ mass: 3", 1}, Case{"not an object", "[1, 2]", 1},
                   Case{"wrong type", R"({"mass": "heavy"})", 1}, Case{"out of range", R"({"mass": -5})", 1},
                   Case{"rising ratios", R"({"gearbox": {"ratios": [1, 2, 3]}})", 1},
                   Case{"missing keys", R"({})", 0}}) {
        // Declared inside the loop so that each case counts its own warnings from zero.
        WarningCapture warnings;
        TruckSettings settings = VehicleData::ParseTruck(c.Text, c.Name);
        EXPECT_EQ(settings.Mass, builtIn.Mass) << c.Name;
        EXPECT_EQ(settings.GearRatios, builtIn.GearRatios) << c.Name;
        EXPECT_EQ(static_cast<int>(warnings.Warnings.size()), c.Warnings) << c.Name;
    }
}

TEST(VehicleData, GoodValuesBesideABadOneAreKept) {
    WarningCapture warnings;
    // The mass is valid, while a boolean is no number for maxTorque. Only the bad value may fall
    // back, so 9000 has to survive beside the built-in torque.
    TruckSettings settings =
        VehicleData::ParseTruck(R"({"mass": 9000, "engine": {"maxTorque": true}})", "mixed");
    EXPECT_EQ(settings.Mass, 9000.0f);
    EXPECT_EQ(settings.MaxTorque, TruckSettings{}.MaxTorque);
    // An assertion that ends the test, because the next line reads element 0, which an empty list
    // does not have.
    ASSERT_EQ(warnings.Warnings.size(), 1u);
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
    // The process id keeps test runs going on at the same time out of each other's folder;
    // leftovers under the same name are cleared before use.
    fs::path dir = fs::temp_directory_path() / ("vehicle-data-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Creates the parent folder as well, which the entries made below need. The .json name shows
    // that the kind of entry decides, not its extension.
    fs::create_directories(dir / "folder.json");
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo.json", dir / "link.json");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir / "truck.json") << R"({"mass": 9000})";
    // A link is judged by its target: this one leads to a regular file and is read, the one to the
    // FIFO is refused.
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
        EXPECT_EQ(settings.Mass, c.read ? 9000.0f : TruckSettings{}.Mass) << c.path;
        ASSERT_EQ(warnings.Warnings.size(), c.read ? 0u : 1u) << c.path;
        if (!c.read) {
            EXPECT_NE(warnings.Warnings[0].find("not a regular file"), std::string::npos) << c.path;
        }
    }
    fs::remove_all(dir);
}

// A user's asset folder (CARGO_ASSET_DIR) that has only truck 2 of the vehicles: truck 2 is the
// user's, every other vehicle the shipped one, each with one warning naming the missing file.
TEST(VehicleData, VehiclesMissingFromAUsersFolderAreTheShippedOnesWithAWarning) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("user-vehicles-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "vehicles");
    // Gives only a name and a mass, so whatever else truck 2 has must come from defaults.
    std::ofstream(dir / "vehicles" / "truck2.json") << R"({"name": "Truck2", "mass": 9000})";
    ::setenv("CARGO_ASSET_DIR", dir.c_str(), 1);
    const std::string shipped = AssetFiles::ShippedDirectory() + "/vehicles/";
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE("truck " + std::to_string(id));
        const std::string file = "truck" + std::to_string(id) + ".json";
        WarningCapture warnings;
        const TruckSettings settings = VehicleData::LoadGameTruck(id);
        // This load runs under the same capture, so the counts below also require the shipped file
        // to load without a warning.
        const TruckSettings own = VehicleData::LoadTruck(shipped + file);
        EXPECT_EQ(settings.Mass, id == 2 ? 9000.0f : own.Mass);
        EXPECT_EQ(settings.HasCoupling, id > 2) << "trucks 3 to 5 couple";
        // The user's truck 2 names no coupling point, so for it this checks that the default
        // agrees with the shipped file.
        EXPECT_EQ(settings.CouplingPoint.z, own.CouplingPoint.z);
        ASSERT_EQ(warnings.Warnings.size(), id == 2 ? 0u : 1u);
        if (id != 2) {
            EXPECT_NE(warnings.Warnings[0].find((dir / "vehicles" / file).string()), std::string::npos);
            EXPECT_NE(warnings.Warnings[0].find("the game's own vehicles/" + file + " is used"),
                      std::string::npos)
                << warnings.Warnings[0];
        }
    }
    for (int id = 1; id <= 3; ++id) {
        WarningCapture warnings;
        const std::string file = "trailer" + std::to_string(id) + ".json";
        // The folder holds no trailer at all, so all three numbers take the fallback, with one
        // warning apiece.
        EXPECT_EQ(VehicleData::LoadGameTrailer(id).Kingpin.z,
                  VehicleData::LoadTrailer(shipped + file).Kingpin.z);
        EXPECT_EQ(warnings.Warnings.size(), 1u) << file;
    }
    ::unsetenv("CARGO_ASSET_DIR");
    fs::remove_all(dir);
}

TEST(VehicleData, AVehicleThatCannotDriveAsAWholeIsTheBuiltInOne) {
    // Why is only the start of the reason, which lets a case leave out figures that follow, as
    // "its springs carry" does.
    struct Case {
        const char* Name;
        const char* Text;
        const char* Why;
    };
    const TruckSettings builtIn;
    // Each value here is acceptable alone, as the single warning per case shows; it is the
    // combination that fails. In the third case one axle is driven but neither is marked as
    // steered.
    for (Case c : {Case{"too weak to climb", R"({"mass": 60000, "engine": {"maxTorque": 100}})",
                        "its first gear pulls 1% of its weight"},
                   Case{"cannot stop", R"({"brakes": {"force": 500}})", "its brakes hold 4% of its weight"},
                   Case{"nothing steers", R"({"wheels": {"axles": [{"z": 2}, {"z": -2, "driven": true}]}})",
                        "no driven axle or no steered axle"},
                   Case{"springs give way", R"({"suspension": {"maxForce": 1000}})", "its springs carry"}}) {
        SCOPED_TRACE(c.Name);
        WarningCapture warnings;
        TruckSettings settings = VehicleData::ParseTruck(c.Text, "truck.json");
        // The whole vehicle is replaced, not just the value at fault: the first case must lose its
        // mass of 60000 too.
        EXPECT_EQ(settings.Mass, builtIn.Mass);
        EXPECT_EQ(settings.BrakeForce, builtIn.BrakeForce);
        EXPECT_EQ(settings.Axles.size(), builtIn.Axles.size());
        ASSERT_EQ(warnings.Warnings.size(), 1u);
        EXPECT_NE(warnings.Warnings[0].find("truck.json: the file should be a vehicle that can drive: " +
                                            std::string(c.Why)),
                  std::string::npos)
            << warnings.Warnings[0];
        EXPECT_NE(warnings.Warnings[0].find("the built-in vehicle is used"), std::string::npos);
    }
    WarningCapture warnings;
    // Trailers get the same check as a whole: springs too weak for the load discard the given mass
    // as well.
    EXPECT_EQ(VehicleData::ParseTrailer(R"({"mass": 60000, "suspension": {"maxForce": 1000}})", "t").Mass,
              TrailerSettings{}.Mass);
    EXPECT_EQ(warnings.Warnings.size(), 1u);
}

// A user's truck file with every number zero: each value is refused, and the truck as a whole
// is passed over for the shipped one rather than built of built-in values beside the user's.
TEST(VehicleData, AUsersVehicleFileWithMistakesIsPassedOverWhole) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("user-zeros-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "vehicles");
    std::ofstream(dir / "vehicles" / "truck1.json")
        << R"({"name": "Zero", "mass": 0, "engine": {"maxTorque": 0, "idleRpm": 0},
               "gearbox": {"finalDrive": 0}, "brakes": {"force": 0}, "wheels": {"radius": 0}})";
    std::ofstream(dir / "vehicles" / "trailer1.json") << R"({"name": "Zero", "mass": 0})";
    ::setenv("CARGO_ASSET_DIR", dir.c_str(), 1);
    const std::string shipped = AssetFiles::ShippedDirectory() + "/vehicles/";
    WarningCapture warnings;
    // The truck is loaded before the trailer, which is why the first warning below is about
    // truck1.json.
    const TruckSettings truck = VehicleData::LoadGameTruck(1);
    const TrailerSettings trailer = VehicleData::LoadGameTrailer(1);
    ::unsetenv("CARGO_ASSET_DIR");
    // The folder can go before the checks, since both results are already held as values.
    fs::remove_all(dir);
    EXPECT_EQ(truck.Name, "Truck1") << "the shipped truck, not the user's name on built-in values";
    EXPECT_EQ(truck.Mass, VehicleData::LoadTruck(shipped + "truck1.json").Mass);
    EXPECT_EQ(trailer.Name, "Trailer1");
    // Six zeros in the truck (mass, maxTorque, idleRpm, finalDrive, force, radius) and one in the
    // trailer make 7. Passing over the file adds no warning of its own, nor does the shipped truck
    // loaded just above, while the capture is still active.
    ASSERT_EQ(warnings.Warnings.size(), 7u) << "each of the user's mistakes, once";
    for (const std::string& warning : warnings.Warnings)
        EXPECT_NE(warning.find("is used"), std::string::npos) << warning;
    EXPECT_NE(warnings.Warnings[0].find("the game's own vehicles/truck1.json is used"), std::string::npos)
        << warnings.Warnings[0];
}

// With no file at all a truck is the built-in one, and the trucks that pull a trailer still couple.
TEST(VehicleData, TheBuiltInTrucksThreeToFiveCouple) {
    // The number has to be passed in because the coupling depends on it: 2 gives none, 3 gives
    // one.
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(VehicleData::BuiltInTruck(id).HasCoupling, id > 2) << "truck " << id;
}

} // namespace
