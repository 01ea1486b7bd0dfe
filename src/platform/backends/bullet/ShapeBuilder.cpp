/*
 * Builds the Bullet shape for one collider, with the object's scale worked into its dimensions or
 * points. BuildShape picks the case by the collider's kind and hands meshes and heightfields to
 * their own helpers. The result carries the shape along with the triangles or heights it points
 * into, which must live as long as the shape. A collider that cannot be built yields a null Shape,
 * which the caller has to check for.
 */
#include "platform/backends/bullet/ShapeBuilder.h"

#include "platform/backends/bullet/BulletMath.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A sphere has one radius, so it takes the largest scale factor whatever its sign: (1, -3, 2)
// gives 3.
float MaxAbs(Vector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

BuiltShape BuildMesh(const MeshCollider& collider, Vector3 scale, bool onBody) {
    BuiltShape built;
    const Mesh* mesh = collider.SharedMesh.get();
    if (!mesh || mesh->Indices.size() < 3) return built;
    auto point = [&](std::uint32_t i) { return ToBt(Vector3::Scale(scale, mesh->Vertices[i].Position)); };
    // Bullet's triangle mesh shape is for static geometry, so a moving mesh becomes the hull of
    // its vertices and loses its hollows.
    if (onBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vertex& v : mesh->Vertices)
            hull->addPoint(ToBt(Vector3::Scale(scale, v.Position)), false);
        hull->recalcLocalAabb();
        built.Shape = std::move(hull);
        return built;
    }
    built.Triangles = std::make_unique<btTriangleMesh>();
    // Leftover indices that make no whole triangle are dropped: 8 indices give 2 triangles.
    for (size_t i = 0; i + 2 < mesh->Indices.size(); i += 3)
        built.Triangles->addTriangle(point(mesh->Indices[i]), point(mesh->Indices[i + 1]),
                                     point(mesh->Indices[i + 2]));
    built.Shape = std::make_unique<btBvhTriangleMeshShape>(built.Triangles.get(), true);
    return built;
}

BuiltShape BuildHeightfield(const HeightfieldCollider& collider, Vector3 scale) {
    BuiltShape built;
    int columns = collider.Columns, rows = collider.Rows;
    if (columns < 2 || rows < 2 || collider.Heights.size() < static_cast<size_t>(columns * rows)) {
        Log::Warning("HeightfieldCollider on '" + collider.GetGameObject().Name +
                     "' has fewer heights than Columns * Rows; it is left out of the physics");
        return built;
    }
    // Bullet reads the heights through a pointer, so the result owns a copy; moving the vector
    // leaves its buffer in place.
    built.Heights.assign(collider.Heights.begin(), collider.Heights.begin() + columns * rows);
    auto [low, high] = std::minmax_element(built.Heights.begin(), built.Heights.end());
    // A flat field still gets some thickness: heights all at 3 give a range of 3 to 3.01.
    float minHeight = *low, maxHeight = std::max(*high, *low + 0.01f);
    auto shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, built.Heights.data(), minHeight,
                                                             maxHeight, 1, false);
    shape->setLocalScaling(btVector3(collider.Spacing * scale.x, scale.y, collider.Spacing * scale.z));
    // Bullet centres a heightfield on its bounds; the collider's grid starts at the corner.
    Vector3 middle{static_cast<float>(columns - 1) * collider.Spacing * 0.5f, (minHeight + maxHeight) * 0.5f,
                   static_cast<float>(rows - 1) * collider.Spacing * 0.5f};
    // With 5 columns, a Spacing of 2 and a scale.x of 3, the middle lies at 4 * 2 * 0.5 * 3 = 12
    // along x.
    built.Offset.setOrigin(ToBt(Vector3::Scale(scale, middle)));
    built.Shape = std::move(shape);
    return built;
}

} // namespace

// The casts below are unchecked, so the described kind must match the collider's real class.
BuiltShape BuildShape(const Collider& collider, Vector3 scale, bool onBody) {
    BuiltShape built;
    switch (collider.Describe().Kind) {
    case ColliderKind::Box: {
        Vector3 half = Vector3::Scale(scale, static_cast<const BoxCollider&>(collider).Size) * 0.5f;
        // A mirrored scale makes the halves negative, hence the absolute values; a flat side is
        // widened to a half size of 0.005.
        half = {std::max(std::fabs(half.x), 0.005f), std::max(std::fabs(half.y), 0.005f),
                std::max(std::fabs(half.z), 0.005f)};
        built.Shape = std::make_unique<btBoxShape>(ToBt(half));
        break;
    }
    case ColliderKind::Sphere:
        built.Shape = std::make_unique<btSphereShape>(
            std::max(0.005f, static_cast<const SphereCollider&>(collider).Radius * MaxAbs(scale)));
        break;
    case ColliderKind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        float radius = std::max(0.005f, capsule.Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)));
        float height = capsule.Height * std::fabs(scale.y);
        // Bullet's capsule height leaves out the round ends: Height 2 with radius 0.5 gives 1, and
        // a Height under twice the radius gives 0.
        built.Shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius));
        break;
    }
    case ColliderKind::Mesh:
        return BuildMesh(static_cast<const MeshCollider&>(collider), scale, onBody);
    case ColliderKind::Heightfield:
        if (onBody) {
            Log::Warning("HeightfieldCollider on '" + collider.GetGameObject().Name +
                         "' moves with a body; heightfields must be static and it is left out");
            return built;
        }
        return BuildHeightfield(static_cast<const HeightfieldCollider&>(collider), scale);
    }
    return built;
}

} // namespace engine
