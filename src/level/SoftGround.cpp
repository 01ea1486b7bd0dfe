#include "level/SoftGround.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace game {

namespace {

// The body a collider belongs to: on its own object or the nearest parent with one.
engine::Rigidbody* BodyOf(engine::GameObject& object) {
    for (engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* body = t->GetGameObject().GetComponent<engine::Rigidbody>()) return body;
    return nullptr;
}

} // namespace

void SoftGround::FixedUpdate() {
    Slowed.clear();
}

void SoftGround::OnTriggerStay(engine::GameObject& other) {
    engine::Rigidbody* body = BodyOf(other);
    if (!body || body->IsKinematic || std::find(Slowed.begin(), Slowed.end(), body) != Slowed.end()) return;
    Slowed.push_back(body);
    engine::Vector3 v = body->Velocity();
    body->AddForce(engine::Vector3{v.x, 0, v.z} * (-Drag * body->Mass));
}

} // namespace game
