#pragma once
// A box collider of the given full size, centred on Center.

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size, Vector3 center = {}) : Size(size) { Center = center; }

    Vector3 Size = Vector3::One(); // metres, in the object's local space

    ShapeDescription Describe() const override {
        return {ColliderKind::Box, {Size.x, Size.y, Size.z, 0}, nullptr, 0};
    }
};

} // namespace engine
