/*
 * Feeds the position, rotation, velocity and angular velocity of the rigid bodies, 13 floats each,
 * byte by byte into one running 64-bit hash, so the order in which the world lists the bodies
 * affects the result.
 */
#include "replay/StateHash.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"

#include <cstdio>
#include <cstring>

namespace game {

using namespace engine;

std::uint64_t StateHash(const World& world) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    auto mix = [&hash](float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // Shifting takes the low byte first whatever the machine's byte order.
        for (int i = 0; i < 4; ++i)
            hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
    };
    for (Rigidbody* body : world.FindObjectsOfType<Rigidbody>(true)) {
        Vector3 p = body->GetTransform().Position();
        Quaternion q = body->GetTransform().Rotation();
        Vector3 v = body->Velocity(), w = body->AngularVelocity();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z})
            mix(f);
    }
    return hash;
}

std::string StateHashText(const World& world) {
    // Sixteen digits and the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(StateHash(world)));
    return text;
}

} // namespace game
