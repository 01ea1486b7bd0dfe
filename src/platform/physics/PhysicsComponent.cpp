/*
 * Registers components with their world's physics scene and removes them again, choosing the
 * scene's overload by the concrete type.
 */
#include "platform/physics/PhysicsComponent.h"

#include "platform/physics/PhysicsScene.h"

namespace engine {

template <class Self> void PhysicsComponent<Self>::OnEnable() {
    Scene = PhysicsScene::Of(GetWorld());
    if (Scene) Scene->Add(static_cast<Self&>(*this));
}

template <class Self> void PhysicsComponent<Self>::OnDisable() {
    if (Scene) Scene->Remove(static_cast<Self&>(*this));
    // Clearing the pointer makes a second call do nothing, as when OnDestroy follows OnDisable.
    Scene = nullptr;
}

template <class Self> void PhysicsComponent<Self>::OnDestroy() {
    OnDisable();
}

// The template's methods are defined only here, so each component type needs its instantiation to
// link.
template class PhysicsComponent<Rigidbody>;
template class PhysicsComponent<Collider>;
template class PhysicsComponent<ConfigurableJoint>;
template class PhysicsComponent<CharacterController>;

} // namespace engine
