#pragma once
// Base of the physics components: registers the component with the world's physics scene while it
// is enabled, and leaves it when disabled or destroyed. Without a physics scene it stays inert.

#include "platform/engine/Component.h"

namespace engine {

class PhysicsScene;

template <class Self> class PhysicsComponent : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    PhysicsScene* Scene = nullptr; // the world's physics while registered
};

} // namespace engine
