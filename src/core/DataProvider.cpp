/*
 * Builds the truck, trailer and level lists from compiled-in constants, with only the first record
 * of each list open. GameManager lays saved unlocks over them by record name and saved selections
 * by list position, so renaming or reordering records changes what stored data refers to.
 */
#include "core/DataProvider.h"

#include <array>

namespace game {
namespace {

// A table with fewer values still compiles and gives its last levels 0 seconds; one with more does
// not compile.
constexpr int LevelsPerSet = 15;
constexpr std::array<int, LevelsPerSet> HillSeconds{220, 250, 250, 250, 300, 250, 350, 300,
                                                    350, 400, 300, 300, 400, 400, 400};
constexpr std::array<int, LevelsPerSet> OffroadSeconds{220, 300, 250, 250, 250, 270, 250, 300,
                                                       220, 250, 250, 300, 300, 300, 300};

// Level 1 open, the others locked, no stars.
LevelItemList MakeLevels(const std::string& word, const std::array<int, LevelsPerSet>& seconds) {
    LevelItemList levels;
    // Ids start at 1 and the table at 0: hill id 3 becomes "Level3", locked, with no stars and
    // seconds[2], which is 250.
    for (int id = 1; id <= LevelsPerSet; ++id)
        levels.push_back(std::make_unique<LevelItem>(id, word + std::to_string(id), id != 1, 0,
                                                     seconds[static_cast<size_t>(id - 1)]));
    return levels;
}

} // namespace

VehicleItemList DataProvider::GetVehiclesDataList() {
    VehicleItemList trucks;
    trucks.push_back(std::make_unique<VehicleItem>(1, "Truck1", false, 0, 0.4f, 0.3f, 0.3f, 0.3f));
    trucks.push_back(std::make_unique<VehicleItem>(2, "Truck2", true, 4000, 0.5f, 0.4f, 0.45f, 0.5f));
    trucks.push_back(std::make_unique<VehicleItem>(3, "Truck3", true, 7000, 0.6f, 0.5f, 0.55f, 0.6f));
    trucks.push_back(std::make_unique<VehicleItem>(4, "Truck4", true, 12000, 0.7f, 0.6f, 0.65f, 0.7f));
    trucks.push_back(std::make_unique<VehicleItem>(5, "Truck5", true, 15000, 0.8f, 0.7f, 0.7f, 0.75f));
    return trucks;
}

// The third argument is the lock state, which a saved unlock can only open.
VehicleItemList DataProvider::GetTrailersDataList() {
    VehicleItemList trailers;
    trailers.push_back(std::make_unique<VehicleItem>(1, "Trailer1", false, 0, 0.4f, 0.3f, 0.3f, 0.3f));
    trailers.push_back(std::make_unique<VehicleItem>(2, "Trailer2", true, 5000, 0.4f, 0.3f, 0.3f, 0.3f));
    trailers.push_back(std::make_unique<VehicleItem>(3, "Trailer3", true, 8000, 0.4f, 0.3f, 0.3f, 0.3f));
    return trailers;
}

LevelItemList DataProvider::GetHillLevelsDataList() {
    return MakeLevels("Level", HillSeconds);
}

LevelItemList DataProvider::GetOffroadLevelsDataList() {
    return MakeLevels("OffLevel", OffroadSeconds);
}

} // namespace game
