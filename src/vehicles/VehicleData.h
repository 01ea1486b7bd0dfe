#pragma once
// Reads the truck and trailer data files (JSON under assets/vehicles/) into settings, checking
// every value once and then the vehicle as a whole. A missing or unreadable file, or a vehicle
// that cannot drive (too weak to climb or stop, springs that cannot hold it), gives the built-in
// settings; a value of the wrong type or out of range keeps its built-in default. Each comes with a
// warning, never an error. The game's own vehicles come from a user's asset folder when its file
// reads clean and drives, else from the shipped files.

#include "vehicles/TrailerSettings.h"
#include "vehicles/TruckSettings.h"

#include <string>

namespace game {

class VehicleData {
public:
    // Truck 1 to 5 and trailer 1 to 3 of the game, read once per run and then cached.
    static const TruckSettings& Truck(int id);
    static const TrailerSettings& Trailer(int id);
    // The same, read now: from the user's folder (CARGO_ASSET_DIR) when it has the file, else the
    // shipped file (with a warning naming the user's file); from neither, the built-in vehicle.
    static TruckSettings LoadGameTruck(int id);
    static TrailerSettings LoadGameTrailer(int id);
    // The built-in truck id: the default settings, coupling when the game's truck pulls a trailer
    // (3 to 5), so a truck whose file is lost still does its job.
    static TruckSettings BuiltInTruck(int id);

    static TruckSettings LoadTruck(const std::string& path);
    static TrailerSettings LoadTrailer(const std::string& path);
    // Parses text already read; source names it in warnings.
    static TruckSettings ParseTruck(const std::string& text, const std::string& source);
    static TrailerSettings ParseTrailer(const std::string& text, const std::string& source);

    // Where the vehicle files are: the vehicles folder of AssetFiles::Directory().
    static std::string Directory();
};

} // namespace game
