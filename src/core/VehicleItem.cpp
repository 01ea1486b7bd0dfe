/*
 * Builds a truck or trailer record, moving the name in and keeping price and ratings as given.
 */
#include "core/VehicleItem.h"

namespace game {

VehicleItem::VehicleItem(int id, std::string name, bool isLocked, int price, float power, float suspension,
                         float torque, float brakes)
    : Id(id), Name(std::move(name)), IsLocked(isLocked), Price(price), Power(power), Suspension(suspension),
      Torque(torque), Brakes(brakes) {}

} // namespace game
