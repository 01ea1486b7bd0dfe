#pragma once
// An upright capsule collider (along the object's y axis) around Center.

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Vector3 center = {}) : Radius(radius), Height(height) {
        Center = center;
    }

    float Radius = 0.5f; // metres
    float Height = 2.0f; // metres, end to end including the caps

    ShapeDescription Describe() const override {
        return {ColliderKind::Capsule, {Radius, Height, 0, 0}, nullptr, 0};
    }
};

} // namespace engine
