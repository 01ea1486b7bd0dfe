#include "replay/StateHash.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace game {

using namespace engine;

namespace {

using BodyState = std::array<float, 13>;

BodyState StateOf(const Rigidbody& body) {
    Vector3 p = body.GetTransform().Position();
    Quaternion q = body.GetTransform().Rotation();
    Vector3 v = body.Velocity(), w = body.AngularVelocity();
    return {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z};
}

std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

std::uint64_t StateHash(const World& world) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (Rigidbody* body : world.FindObjectsOfType<Rigidbody>(true)) {
        for (float f : StateOf(*body)) {
            std::uint32_t bits = Bits(f);
            for (int i = 0; i < 4; ++i)
                hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
        }
    }
    return hash;
}

std::string StateLines(const World& world, const std::string& label) {
    std::string lines;
    for (Rigidbody* body : world.FindObjectsOfType<Rigidbody>(true)) {
        lines += label + " " + body->GetGameObject().Name;
        for (float f : StateOf(*body)) {
            char hex[10];
            std::snprintf(hex, sizeof hex, " %08x", static_cast<unsigned>(Bits(f)));
            lines += hex;
        }
        lines += "\n";
    }
    return lines;
}

std::string StateHashText(const World& world) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(StateHash(world)));
    return text;
}

} // namespace game
