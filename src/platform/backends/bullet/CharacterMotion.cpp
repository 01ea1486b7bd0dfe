// Character moves: the capsule is swept through the world and slides along what it hits, in
// three passes: up by the step height, along the ground, then down again (with any fall).

#include "platform/backends/bullet/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Triggers have no contact response, so the capsule passes through them. Its own object must be
// left out too, or the sweep could hit it at the start.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject& self)
        : ClosestConvexResultCallback(from, to), Self(&self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != Self && object->hasContactResponse();
    }
    const btCollisionObject* Self;
};

// Lives for one character move. Flags gather over its slides, while Grounded can be reset between
// them.
struct Mover {
    btCollisionWorld& World;
    const btCollisionObject& Self;
    const btConvexShape& Shape;
    float Skin;
    float CosSlope;
    CollisionFlags Flags = CollisionFlags::None;
    bool Grounded = false;

    // Fraction of delta that is free (1: no hit), and the hit normal.
    float Sweep(Vector3 from, Vector3 delta, Vector3& normal) const {
        if (delta.Length() < 1e-6f) return 1.0f;
        btTransform start(btQuaternion::getIdentity(), ToBt(from));
        btTransform end(btQuaternion::getIdentity(), ToBt(from + delta));
        SweepCallback callback(start.getOrigin(), end.getOrigin(), Self);
        World.convexSweepTest(&Shape, start, end, callback, 0.0f);
        if (!callback.hasHit()) return 1.0f;
        // Set only on a hit: callers must not read the normal when the result is 1.
        normal = FromBt(callback.m_hitNormalWorld.normalized());
        // Already touching and moving away: not a hit.
        if (callback.m_closestHitFraction <= 0 && Vector3::Dot(normal, delta) >= 0) return 1.0f;
        return callback.m_closestHitFraction;
    }

    // Moves up to each hit, then turns what is left along the surface. Four blocked passes end the
    // move and drop the rest, so a tight corner cannot loop for long.
    Vector3 Slide(Vector3 position, Vector3 delta, bool vertical) {
        for (int pass = 0; pass < 4; ++pass) {
            float length = delta.Length();
            if (length < 1e-6f) break;
            Vector3 normal;
            float free = Sweep(position, delta, normal);
            if (free >= 1.0f) return position + delta;
            // Stops a skin short of the surface, but never steps back. With length 1, free 0.4 and
            // Skin 0.01 it moves 0.39 and leaves 0.6 to slide.
            position += delta.Normalized() * std::max(0.0f, free * length - Skin);
            Vector3 rest = delta * (1.0f - free);
            if (normal.y >= CosSlope) {
                Flags = Flags | CollisionFlags::Below;
                Grounded = true;
                // Landing ends a vertical move, so a character standing on a walkable slope does
                // not creep down it.
                if (vertical) break;
            } else if (normal.y <= -0.5f) {
                Flags = Flags | CollisionFlags::Above;
            } else {
                Flags = Flags | CollisionFlags::Sides;
                normal = Vector3{normal.x, 0, normal.z}.Normalized(); // walls do not lift
            }
            // Takes out the part that points into the surface and keeps the part along it.
            delta = rest - normal * Vector3::Dot(rest, normal);
        }
        return position;
    }
};

} // namespace

CollisionFlags PhysicsWorld::Impl::MoveCharacter(CharacterRecord& ch, Vector3 motion, bool& grounded) {
    Refresh();
    if (!ch.Object) BuildCharacter(ch);
    CharacterController& cc = *ch.Component;
    Transform& transform = cc.GetTransform();
    Vector3 start = transform.TransformPoint(cc.Center);
    // The clamp to 89 degrees keeps CosSlope above zero, so an upright wall never counts as
    // ground. A limit of 45 gives about 0.707.
    Mover mover{Dynamics, *ch.Object, *ch.Shape, std::max(0.001f, cc.SkinWidth),
                std::cos(std::clamp(cc.SlopeLimit, 0.0f, 89.0f) * 3.14159265f / 180.0f)};

    Vector3 along{motion.x, 0, motion.z};
    Vector3 position = start;
    float lifted = 0;
    if (along.Length() > 1e-6f && cc.StepOffset > 0) {
        Vector3 normal;
        float free = mover.Sweep(position, {0, cc.StepOffset, 0}, normal);
        // The skin comes off only under an obstacle. With StepOffset 0.3, free 0.5 and Skin 0.01
        // the lift is 0.14, and a motion.y of -0.05 then makes the last pass go down 0.19.
        lifted = std::max(0.0f, free * cc.StepOffset - (free < 1 ? mover.Skin : 0.0f));
        position.y += lifted;
    }
    position = mover.Slide(position, along, false);
    mover.Grounded = false; // only the last pass says whether it stands on ground
    position = mover.Slide(position, {0, motion.y - lifted, 0}, true);

    // The sweeps track the capsule's centre, so the object moves by the difference and keeps its
    // offset from Center.
    transform.SetPosition(transform.Position() + (position - start));
    ch.LastPose = ch.WorldPose();
    ch.Object->setWorldTransform(ch.LastPose.ToBtTransform());
    // Refreshes the broadphase bounds at once, so that later queries find the capsule at its new
    // place.
    Dynamics.updateSingleAabb(ch.Object.get());
    grounded = mover.Grounded;
    return mover.Flags;
}

} // namespace engine
