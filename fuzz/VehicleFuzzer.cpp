// libFuzzer target: a truck or trailer file as a user's asset folder may hold it. Whatever it
// holds, the settings read from it are ones the game can drive with.

#include "DataFuzzCheck.h"

#include "vehicles/VehicleData.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzcheck::QuietCheckedLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::TruckSettings truck = game::VehicleData::ParseTruck(text, "vehicles/truck1.json");
    game::TrailerSettings trailer = game::VehicleData::ParseTrailer(text, "vehicles/trailer1.json");
    if (!(truck.Mass > 0) || !std::isfinite(truck.Mass)) __builtin_trap();
    if (!(trailer.Mass > 0) || !std::isfinite(trailer.Mass)) __builtin_trap();
    return 0;
}
