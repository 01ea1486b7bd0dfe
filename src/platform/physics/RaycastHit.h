#pragma once
// What a ray cast hit: the point, the surface normal, the distance and the collider.

#include "platform/engine/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0;              // metres from the ray's origin
    Collider* HitCollider = nullptr; // nullptr when a character controller was hit
    GameObject* HitObject = nullptr; // the object of the collider or character that was hit

    Rigidbody* HitRigidbody() const; // the body the hit collider moves with, or nullptr
};

} // namespace engine
