#pragma once
// Reads the truck and trailer data files (JSON under assets/vehicles/) into specs, checking
// every value once. A missing or unreadable file gives the built-in spec; a value of the wrong
// type or out of range keeps its built-in default. Both come with a warning, never an error.

#include "platform/vehicles/TrailerSpec.h"
#include "platform/vehicles/TruckSpec.h"

#include <string>

namespace engine {

class VehicleData {
public:
    // Truck 1 to 5 and trailer 1 to 3 of the game, read once per run and then cached.
    static const TruckSpec& Truck(int id);
    static const TrailerSpec& Trailer(int id);

    static TruckSpec LoadTruck(const std::string& path);
    static TrailerSpec LoadTrailer(const std::string& path);
    // Parses text already read; source names it in warnings.
    static TruckSpec ParseTruck(const std::string& text, const std::string& source);
    static TrailerSpec ParseTrailer(const std::string& text, const std::string& source);

    // Where the vehicle files are: $CARGO_ASSET_DIR/vehicles, else the source tree's assets.
    static std::string Directory();
};

} // namespace engine
