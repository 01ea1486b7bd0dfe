#pragma once
// A truck or trailer of the garage's catalogues: its number, name (the prefix of its saved
// keys), lock state, price and the four display ratings of the garage.

#include "platform/engine/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class VehicleItem : public engine::Object {
public:
    VehicleItem() = default;
    VehicleItem(int id, std::string name, bool isLocked, int price, float power, float suspension,
                float torque, float brakes);

    int Id = 0; // 1-based; the record sits at index Id - 1 of its list
    std::string Name;
    bool IsLocked = false;
    int Price = 0; // coins; 0 for the items unlocked from the start
    // Ratings 0..1 shown as bars in the garage; they do not drive the physics.
    float Power = 0;
    float Suspension = 0;
    float Torque = 0;
    float Brakes = 0;
};

// A catalogue: the records in Id order, owned by the list.
using VehicleItemList = std::vector<std::unique_ptr<VehicleItem>>;

} // namespace game
