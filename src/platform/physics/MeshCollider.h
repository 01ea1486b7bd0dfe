#pragma once
// A collider made from a triangle mesh. Static: exact triangles; on a body: the mesh's convex
// hull, since moving bodies need convex shapes.

#include "platform/geometry/Mesh.h"
#include "platform/physics/Collider.h"

#include <memory>

namespace engine {

class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<Mesh> mesh) : SharedMesh(std::move(mesh)) {}

    std::shared_ptr<Mesh> SharedMesh; // shared with a renderer; its Revision marks edits

    ShapeDescription Describe() const override {
        return {ColliderKind::Mesh, {}, SharedMesh.get(), SharedMesh ? SharedMesh->Revision : 0};
    }
};

} // namespace engine
