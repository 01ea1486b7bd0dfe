/*
 * Copies vector and quaternion components one for one, x, y, z and then w, with no change of axis,
 * sign, unit or length. A pose reaches Bullet as a btTransform made from these pieces, and it
 * carries no scale.
 */
#pragma once
// Conversions between the engine's math types and Bullet's.

#include "platform/engine/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vector3 position, Quaternion rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// A world pose, with a tolerant comparison that absorbs the rounding of composing transforms.
struct Pose {
    Vector3 Position;
    Quaternion Rotation;

    bool Near(const Pose& other) const {
        constexpr float Metres = 1e-5f, Turn = 1e-6f;
        Vector3 d = Position - other.Position;
        if (std::fabs(d.x) > Metres || std::fabs(d.y) > Metres || std::fabs(d.z) > Metres) return false;
        float dot = Rotation.x * other.Rotation.x + Rotation.y * other.Rotation.y +
                    Rotation.z * other.Rotation.z + Rotation.w * other.Rotation.w;
        // A quaternion and its negation are the same rotation, hence the absolute value. For unit
        // quaternions the dot is the cosine of half the angle between them, so 1e-6 lets through
        // about 0.16 degrees.
        return 1.0f - std::fabs(dot) < Turn;
    }
    btTransform ToBtTransform() const { return ToBt(Position, Rotation); }
};

} // namespace engine
