#pragma once
// Builds the game's four catalogues with their default lock states from the catalogue file
// (catalogue.json in the asset folder: trucks, trailers, and the hill and offroad level sets
// with each level's countdown and look). Every call makes new records, so two lists never share
// one. A damaged user catalogue is the shipped one, with a warning; a record the shipped file
// gets wrong keeps what could be read and is warned about.

#include "core/LevelItem.h"
#include "core/VehicleItem.h"

#include <string>
#include <vector>

namespace game {

class DataProvider {
public:
    static VehicleItemList GetVehiclesDataList();    // the trucks, "Truck1" on
    static VehicleItemList GetTrailersDataList();    // the trailers, "Trailer1" on
    static LevelItemList GetHillLevelsDataList();    // "Level1" on
    static LevelItemList GetOffroadLevelsDataList(); // "OffLevel1" on

    // The catalogue file below the asset folder.
    static constexpr const char* File = "catalogue.json";
    // Reads a catalogue file as the game does; returns its issues, none when it is whole.
    static std::vector<std::string> IssuesOf(const std::string& path);
};

} // namespace game
