#pragma once
// Builds the game's four fixed catalogues with their default lock states. Every call makes new
// records, so two lists never share one.

#include "core/LevelItem.h"
#include "core/VehicleItem.h"

namespace game {

class DataProvider {
public:
    static VehicleItemList GetVehiclesDataList();    // the five trucks
    static VehicleItemList GetTrailersDataList();    // the three trailers
    static LevelItemList GetHillLevelsDataList();    // "Level1" to "Level15"
    static LevelItemList GetOffroadLevelsDataList(); // "OffLevel1" to "OffLevel15"
};

} // namespace game
