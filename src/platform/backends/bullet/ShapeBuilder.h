#pragma once
// Turns a collider's description into a Bullet shape, scaled by its object's scale.

#include "platform/physics/Collider.h"

#include <LinearMath/btTransform.h>

#include <memory>
#include <vector>

class btCollisionShape;
class btTriangleMesh;

namespace engine {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> Shape;         // nullptr when the collider describes nothing usable
    std::unique_ptr<btTriangleMesh> Triangles;       // kept alive for a triangle mesh shape
    std::vector<float> Heights;                      // kept alive for a heightfield shape
    btTransform Offset = btTransform::getIdentity(); // from the collider's frame to the shape's
};

// onBody: the shape moves with a body, so a mesh becomes its convex hull.
BuiltShape BuildShape(const Collider& collider, Vector3 scale, bool onBody);

} // namespace engine
