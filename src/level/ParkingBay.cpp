/*
 * Measures a truck with its trailer, sizes a bay around that rig, and tests whether a footprint
 * stands wholly inside a box. The distances run from the truck's origin, positive to the front,
 * and nothing is kept between calls.
 */
#include "level/ParkingBay.h"

#include "platform/engine/Transform.h"
#include "vehicles/TrailerSettings.h"
#include "vehicles/TruckSettings.h"

#include <algorithm>
#include <cmath>

namespace game {

ParkingBay::Rig ParkingBay::RigOf(const TruckSettings& truck, const TrailerSettings* trailer) {
    Rig rig;
    rig.Front = truck.ChassisLength / 2 + Bumper;
    rig.Back = -truck.ChassisLength / 2 - Bumper;
    rig.HalfWidth = truck.Width / 2;
    if (trailer) {
        // Straight behind: the kingpin on the truck's coupling point.
        float rear = truck.CouplingPoint.z - KingpinBehind - trailer->Kingpin.z - trailer->Length / 2;
        // Back is negative, so the smaller value reaches further behind; a trailer that ends ahead
        // of the chassis rear leaves it unchanged.
        rig.Back = std::min(rig.Back, rear);
        rig.HalfWidth = std::max(rig.HalfWidth, trailer->Width / 2);
    }
    return rig;
}

LevelZone ParkingBay::For(const LevelZone& place, const Rig& rig) {
    LevelZone bay = place;
    // The default rig (1.25 m to each side, from 3.8 to -3.5 m along) gets a bay 4.1 m wide and
    // 9.7 m long.
    bay.Width = 2 * (rig.HalfWidth + SideRoom);
    bay.Length = rig.Front - rig.Back + 2 * EndRoom;
    return bay;
}

bool ParkingBay::Holds(const engine::Transform& bay, engine::Vector3 size, engine::Vector3 centre,
                       const engine::Transform& object, float halfWidth, float front, float back) {
    const engine::Quaternion into = bay.Rotation().Inverse();
    for (float across : {-halfWidth, halfWidth})
        for (float along : {front, back}) {
            engine::Vector3 corner =
                object.Position() + object.Rotation() * engine::Vector3{across, 0, along};
            // The corner is taken into the bay's own axes, so the bay's heading needs no separate
            // handling; local y is not tested.
            engine::Vector3 local = into * (corner - bay.Position()) - centre;
            if (std::fabs(local.x) > size.x / 2 || std::fabs(local.z) > size.z / 2) return false;
        }
    return true;
}

} // namespace game
