#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() const {
    return Scene ? Scene->AttachedRigidbody(*this) : nullptr;
}

void Collider::OnEnable() {
    Scene = PhysicsScene::Of(GetWorld());
    if (Scene) Scene->Add(*this);
}

void Collider::OnDisable() {
    if (Scene) Scene->Remove(*this);
    Scene = nullptr;
}

void Collider::OnDestroy() {
    OnDisable();
}

} // namespace engine
