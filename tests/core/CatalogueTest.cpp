/*
 * Pins down the catalogue of trucks, trailers and levels: sizes, ids, names, prices, ratings,
 * countdowns and looks. The expected values are written out here, so a change of the shipped
 * catalogue needs the same change in these tables. Other tests check that two builds of a list
 * share no record, and that a user's catalogue takes the place of the shipped one when it reads
 * well. That last test works through CARGO_ASSET_DIR, which must be set before a list is asked for
 * and cleared at the end.
 */
#include "core/DataProvider.h"

#include "WarningCapture.h"
#include "platform/data/AssetFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

using game::DataProvider;

namespace {

// Ids count from 1 and places from 0, so the record at place 2 must have id 3. A template, because
// vehicles and levels are records of different types.
template <class List> void ExpectIdsMatchPlaces(const List& list, const char* what) {
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->Id, static_cast<int>(i) + 1) << what << " " << i;
}

TEST(Catalogues, SizesAndIdsAtTheirPlaces) {
    auto trucks = DataProvider::GetVehiclesDataList();
    auto trailers = DataProvider::GetTrailersDataList();
    auto hill = DataProvider::GetHillLevelsDataList();
    auto offroad = DataProvider::GetOffroadLevelsDataList();
    EXPECT_EQ(trucks.size(), 5u);
    EXPECT_EQ(trailers.size(), 3u);
    EXPECT_EQ(hill.size(), 15u);
    EXPECT_EQ(offroad.size(), 15u);
    ExpectIdsMatchPlaces(trucks, "truck");
    ExpectIdsMatchPlaces(trailers, "trailer");
    ExpectIdsMatchPlaces(hill, "hill level");
    ExpectIdsMatchPlaces(offroad, "offroad level");
}

TEST(Catalogues, NoTwoRecordsShareAName) {
    // A set keeps one copy of each name, so its size equals the number of records as long as no
    // name repeats: 5 + 3 + 15 + 15 = 38.
    std::set<std::string> names;
    size_t records = 0;
    auto add = [&](const auto& list) {
        for (const auto& record : list) {
            names.insert(record->Name);
            ++records;
        }
    };
    add(DataProvider::GetVehiclesDataList());
    add(DataProvider::GetTrailersDataList());
    add(DataProvider::GetHillLevelsDataList());
    add(DataProvider::GetOffroadLevelsDataList());
    EXPECT_EQ(names.size(), records);
    // Samples from the hill levels, the offroad levels and the trailers, to show that names of
    // these lists really went into the set.
    EXPECT_TRUE(names.count("Level15") && names.count("OffLevel9") && names.count("Trailer3"));
}

TEST(Catalogues, TwoBuildsShareNoRecord) {
    auto first = DataProvider::GetVehiclesDataList();
    auto second = DataProvider::GetVehiclesDataList();
    // The lists hold pointers, so a shared record would show this unlock in the second list too.
    // The equal name and price below show that both were still built from the same data.
    first[1]->IsLocked = false;
    EXPECT_TRUE(second[1]->IsLocked);
    EXPECT_EQ(first[1]->Name, second[1]->Name);
    EXPECT_EQ(first[1]->Price, second[1]->Price);
}

TEST(Catalogues, TrucksAndTrailersAsDesigned) {
    struct Truck {
        const char* name;
        bool locked;
        int price;
        float power, suspension, torque, brakes;
    };
    // One row per truck, in the order of the catalogue. The loop goes by the catalogue's size and
    // uses the place as index, so a new truck needs a row here as well.
    const Truck expected[] = {{"Truck1", false, 0, 0.4f, 0.3f, 0.3f, 0.3f},
                              {"Truck2", true, 4000, 0.5f, 0.4f, 0.45f, 0.5f},
                              {"Truck3", true, 7000, 0.6f, 0.5f, 0.55f, 0.6f},
                              {"Truck4", true, 12000, 0.7f, 0.6f, 0.65f, 0.7f},
                              {"Truck5", true, 15000, 0.8f, 0.7f, 0.7f, 0.75f}};
    auto trucks = DataProvider::GetVehiclesDataList();
    for (size_t i = 0; i < trucks.size(); ++i) {
        const auto& t = *trucks[i];
        EXPECT_EQ(t.Name, expected[i].name);
        EXPECT_EQ(t.IsLocked, expected[i].locked) << t.Name;
        EXPECT_EQ(t.Price, expected[i].price) << t.Name;
        // Compares with a tolerance of a few rounding steps, as fractions such as 0.45 have no
        // exact float.
        EXPECT_FLOAT_EQ(t.Power, expected[i].power) << t.Name;
        EXPECT_FLOAT_EQ(t.Suspension, expected[i].suspension) << t.Name;
        EXPECT_FLOAT_EQ(t.Torque, expected[i].torque) << t.Name;
        EXPECT_FLOAT_EQ(t.Brakes, expected[i].brakes) << t.Name;
        // Ratings are shares of a whole, from 0 to 1; this range also holds for a truck whose
        // expected row is changed later.
        for (float rating : {t.Power, t.Suspension, t.Torque, t.Brakes}) {
            EXPECT_GE(rating, 0.0f);
            EXPECT_LE(rating, 1.0f);
        }
    }
    // Indexed by the trailer's place, as the trucks' table is, so a new trailer needs its price
    // here.
    const int trailerPrices[] = {0, 5000, 8000};
    auto trailers = DataProvider::GetTrailersDataList();
    for (size_t i = 0; i < trailers.size(); ++i) {
        const auto& t = *trailers[i];
        EXPECT_EQ(t.Name, "Trailer" + std::to_string(i + 1));
        EXPECT_EQ(t.IsLocked, i != 0);
        EXPECT_EQ(t.Price, trailerPrices[i]);
        // The three trailers differ in price and lock alone; their ratings are the same as those
        // of Truck1.
        EXPECT_FLOAT_EQ(t.Power, 0.4f);
        EXPECT_FLOAT_EQ(t.Suspension, 0.3f);
        EXPECT_FLOAT_EQ(t.Torque, 0.3f);
        EXPECT_FLOAT_EQ(t.Brakes, 0.3f);
    }
}

TEST(Catalogues, LevelsNamesLocksAndCountdowns) {
    // Countdowns in seconds, in level order; place 0 is level 1. Both sets have 15 entries, the
    // bound of the loop below.
    const int hillSeconds[] = {220, 250, 250, 250, 300, 250, 350, 300, 350, 400, 300, 300, 400, 400, 400};
    const int offroadSeconds[] = {220, 300, 250, 250, 250, 270, 250, 300, 220, 250, 250, 300, 300, 300, 300};
    auto hill = DataProvider::GetHillLevelsDataList();
    auto offroad = DataProvider::GetOffroadLevelsDataList();
    for (size_t i = 0; i < 15; ++i) {
        std::string number = std::to_string(i + 1);
        EXPECT_EQ(hill[i]->Name, "Level" + number);
        EXPECT_EQ(offroad[i]->Name, "OffLevel" + number);
        EXPECT_EQ(hill[i]->TimeSeconds, hillSeconds[i]) << hill[i]->Name;
        EXPECT_EQ(offroad[i]->TimeSeconds, offroadSeconds[i]) << offroad[i]->Name;
        // The first level of each set is open from the start, the other fourteen are locked.
        EXPECT_EQ(hill[i]->IsLocked, i != 0);
        EXPECT_EQ(offroad[i]->IsLocked, i != 0);
        EXPECT_EQ(hill[i]->EarnedStars, 0);
        EXPECT_EQ(offroad[i]->EarnedStars, 0);
        // The four looks take turns through each set: day, snow, rain, night.
        EXPECT_EQ(static_cast<int>(hill[i]->Look), static_cast<int>(i % 4)) << hill[i]->Name;
        EXPECT_EQ(static_cast<int>(offroad[i]->Look), static_cast<int>(i % 4)) << offroad[i]->Name;
    }
}

// Works on its own copy of the text and gives it back unchanged when nothing matches. A case below
// whose pattern has gone from the catalogue would then behave like the shipped file and miss its
// expected countdown or warning.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A user's asset folder (CARGO_ASSET_DIR) with a catalogue of its own is read from there; a
// damaged one is the shipped catalogue, with one warning that names the user's file.
TEST(Catalogues, AUsersCatalogueIsUsedWhenItReadsAndTheShippedOneWhenNot) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("user-catalogue-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string shipped;
    // The cases are made from the real shipped text, so each differs from a good catalogue in the
    // one place it is about.
    ASSERT_EQ(engine::AssetFiles::ReadWhole(engine::AssetFiles::ShippedPath(DataProvider::File), shipped),
              engine::AssetFiles::ReadResult::Read);
    // The first hill level and the first offroad level both have 220 seconds. The first match is
    // the hill level's, the one checked below.
    const std::string longer = ReplaceFirst(shipped, R"("seconds": 220)", R"("seconds": 500)");
    // A damaged catalogue is recognised by 220, the shipped countdown of hill level 1, together
    // with one warning; the user's own shows 500 and none.
    const struct {
        const char* what;
        std::string text;
        int firstHillSeconds;
        size_t warnings;
    } cases[] = {{"the user's own", longer, 500, 0},
                 {"not JSON", "{\"trucks\": [", 220, 1},
                 {"a look that is none", ReplaceFirst(shipped, "\"snow\"", "\"fog\""), 220, 1},
                 {"a countdown out of range", ReplaceFirst(shipped, "220", "-1"), 220, 1}};
    // c must be a reference: &c - cases then gives the place of the case in the array, 0 to 3,
    // which names its folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A catalogue is read once per asset folder: each case gets a folder of its own.
        const fs::path folder = dir / std::to_string(&c - cases);
        fs::create_directories(folder);
        // The unnamed stream is closed at the end of the statement, so the text is on file before
        // the catalogue is read.
        std::ofstream(folder / DataProvider::File) << c.text;
        ::setenv("CARGO_ASSET_DIR", folder.c_str(), 1);
        // Stands before the first list is asked for, as that is when a damaged file is read and
        // reported.
        testsupport::WarningCapture warnings;
        auto hill = DataProvider::GetHillLevelsDataList();
        ASSERT_EQ(hill.size(), 15u);
        EXPECT_EQ(hill[0]->TimeSeconds, c.firstHillSeconds);
        // A second list from the same folder; the count below covers both requests, so it must not
        // bring a second warning.
        EXPECT_EQ(DataProvider::GetOffroadLevelsDataList().size(), 15u);
        // Asserted, because the checks below take the first warning from the list.
        ASSERT_EQ(warnings.Warnings.size(), c.warnings) << ::testing::PrintToString(warnings.Warnings);
        if (c.warnings) {
            // The warning has to name the user's folder, so the player can tell which file to
            // mend.
            EXPECT_NE(warnings.Warnings[0].find(folder.string()), std::string::npos) << warnings.Warnings[0];
            EXPECT_NE(warnings.Warnings[0].find("the game's own catalogue.json is used"), std::string::npos);
        }
    }
    ::unsetenv("CARGO_ASSET_DIR");
    // Comes after the variable is cleared, so it never points at a folder that is already gone.
    fs::remove_all(dir);
}

TEST(Catalogues, RecordConstructorsTakeFieldsInOrder) {
    game::VehicleItem empty;
    EXPECT_EQ(empty.Id, 0);
    EXPECT_TRUE(empty.Name.empty());
    EXPECT_FALSE(empty.IsLocked);
    // The arguments are id, name, lock, stars and seconds. The three numbers differ, so two of
    // them swapped in the constructor would show, which the compiler would not notice among ints.
    game::LevelItem level(3, "Level3", true, 2, 250);
    EXPECT_EQ(level.Id, 3);
    EXPECT_EQ(level.EarnedStars, 2);
    EXPECT_EQ(level.TimeSeconds, 250);
}

} // namespace
