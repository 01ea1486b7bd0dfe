#pragma once
// Sees the controls every truck reads in each physics step, as a service, and hands back the
// ones it drives with: a recording of a drive takes them down, a replay returns the recorded ones.

#include "vehicles/VehicleControls.h"

#include <functional>
#include <string>

namespace game {

struct ControlsTap {
    std::function<VehicleControls(const std::string& truck, const VehicleControls& read)> Controls;
};

} // namespace game
