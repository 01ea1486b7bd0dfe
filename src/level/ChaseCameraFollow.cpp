/*
 * Aims the chase camera at the active truck and snaps it there when enabled; without a truck, its
 * controller or the camera, nothing happens.
 */
#include "level/ChaseCameraFollow.h"

#include "level/GamePlay.h"

#include "platform/engine/GameObject.h"
#include "vehicles/ChaseCamera.h"

namespace game {

void ChaseCameraFollow::OnEnable() {
    GamePlay* truck = GamePlay::Instance.Get();
    auto* camera = GetGameObject().GetComponent<ChaseCamera>();
    if (truck && camera && truck->Truck()) {
        camera->SetTarget(truck->Truck());
        camera->SnapToTarget();
    }
}

} // namespace game
