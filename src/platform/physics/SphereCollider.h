/*
 * Describes a sphere to the physics scene by its radius.
 */
#pragma once
// A sphere collider around Center.

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vector3 center = {}) : Radius(radius) { Center = center; }

    float Radius = 0.5f; // metres

    ShapeDescription Describe() const override {
        // Only a new Radius makes two descriptions differ; Center is not part of the comparison.
        return {ColliderKind::Sphere, {Radius, 0, 0, 0}, nullptr, 0};
    }
};

} // namespace engine
