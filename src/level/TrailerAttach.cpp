/*
 * Casts until a tagged collider is hit, then leaves the coupling itself to the attach point on
 * that object.
 */
#include "level/TrailerAttach.h"

#include "level/TrailerAttachPoint.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace game {

void TrailerAttach::FixedUpdate() {
    const engine::Transform& t = GetTransform();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(t.Position(), -t.Forward(), RayCastDistance, hit)) return;
    if (hit.HitObject->Tag != "Trailer" || IsAttached) return;
    auto* point = hit.HitObject->GetComponent<TrailerAttachPoint>();
    ENGINE_ASSERT(point != nullptr, "the tag Trailer belongs only on objects with a TrailerAttachPoint");
    point->AttachTrailer();
    // Set before the object goes inactive, so if it is activated again a hit does not couple a
    // second time.
    IsAttached = true;
    GetGameObject().SetActive(false);
}

} // namespace game
