/*
 * Makes simple tinted shapes and appends each to the single mesh the kit was constructed on,
 * returning the kit so that calls chain. Box, Cylinder and Cone build a temporary mesh at the
 * origin and let Append place it, while Beam works out a turn and hands over to Box. Lump distorts
 * a sphere by Hash, then has Faceted rebuild it with flat faces before appending. Hash keeps no
 * state, so repeated builds come out the same.
 */
#include "platform/render/MeshKit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float Degrees = 57.2957795f;

// Un-shares the vertices of a mesh so that every triangle gets its own face normal, each wound
// to face away from centre.
std::shared_ptr<Mesh> Faceted(const Mesh& source, Vector3 centre) {
    auto flat = std::make_shared<Mesh>();
    // Testing i + 2 leaves out an incomplete last triangle and copes with an empty index list.
    for (size_t i = 0; i + 2 < source.Indices.size(); i += 3) {
        Vertex a = source.Vertices[source.Indices[i]], b = source.Vertices[source.Indices[i + 1]],
               c = source.Vertices[source.Indices[i + 2]];
        Vector3 normal = Vector3::Cross(b.Position - a.Position, c.Position - a.Position);
        // The cross product is twice the triangle's area long; one with coinciding corners has no
        // direction to normalise, so it is dropped.
        if (normal.Length() < 1e-8f) continue;
        normal = normal.Normalized();
        Vector3 middle = (a.Position + b.Position + c.Position) / 3.0f;
        if (Vector3::Dot(normal, middle - centre) < 0) {
            // Swapping two corners reverses the winding, so the normal has to be negated with it.
            std::swap(b, c);
            normal = -normal;
        }
        auto base = static_cast<std::uint32_t>(flat->Vertices.size());
        for (Vertex* v : {&a, &b, &c}) {
            v->Normal = normal;
            flat->Vertices.push_back(*v);
        }
        flat->Indices.insert(flat->Indices.end(), {base, base + 1, base + 2});
    }
    flat->MarkChanged();
    return flat;
}

} // namespace

float MeshKit::Hash(unsigned seed, int a, int b, int c) {
    std::uint32_t h = seed * 0x9E3779B1u;
    for (int v : {a, b, c}) {
        h ^= static_cast<std::uint32_t>(v) + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
    }
    // A float holds 24-bit integers exactly, so both 0 and 1 can come out.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

Color MeshKit::Vary(Color colour, float amount, unsigned seed, int index) {
    // An amount of 0.2 gives factors from 0.8 to 1.2; channels are then capped at 1.
    float k = 1 + amount * (Hash(seed, index, 17) - 0.5f) * 2;
    return {std::min(colour.r * k, 1.0f), std::min(colour.g * k, 1.0f), std::min(colour.b * k, 1.0f),
            colour.a};
}

MeshKit& MeshKit::Box(Vector3 at, Vector3 size, Color tint, Quaternion turn) {
    Target.Append(*Mesh::Box(size, tint), at, turn);
    return *this;
}

MeshKit& MeshKit::Beam(Vector3 a, Vector3 b, float width, float height, Color tint) {
    Vector3 d = b - a;
    float length = d.Length();
    // Also keeps the division by length below away from zero.
    if (length < 1e-4f) return *this;
    float yaw = std::atan2(d.x, d.z) * Degrees;
    // The box's length lies along z and a positive pitch tips +z downwards, hence the minus. From
    // (0,0,0) to (0,3,4) the length is 5, the yaw 0 and the pitch about -36.9 degrees.
    float pitch = -std::asin(std::clamp(d.y / length, -1.0f, 1.0f)) * Degrees;
    return Box((a + b) * 0.5f, {width, height, length}, tint, Quaternion::Euler(pitch, yaw, 0));
}

MeshKit& MeshKit::Cylinder(Vector3 at, float radius, float length, Color tint, Quaternion turn,
                           int segments) {
    Target.Append(*Mesh::Cylinder(radius, length, segments, tint), at, turn);
    return *this;
}

MeshKit& MeshKit::Cone(Vector3 base, float radius, float height, Color tint, int segments) {
    Target.Append(*Mesh::Cone(radius, height, segments, tint), base);
    return *this;
}

MeshKit& MeshKit::Lump(Vector3 centre, Vector3 size, Color tint, unsigned seed, int detail) {
    const int rings = 3 + detail, segments = 5 + 2 * detail;
    std::shared_ptr<Mesh> ball = Mesh::Sphere(0.5f, rings, segments, tint);
    for (Vertex& v : ball->Vertices) {
        // Jitter by position, so the seam's and the poles' copies of a vertex move together.
        auto key = [](float f) { return static_cast<int>(std::lround(f * 1000)); };
        Vector3 p = v.Position;
        // The factor runs from 0.72 to 1, so vertices only move inwards and the lump stays within
        // size.
        float k = 0.72f + 0.28f * Hash(seed, key(p.x), key(p.y), key(p.z));
        p = p * k;
        if (p.y < -0.3f) p.y = -0.3f; // a flat underside that sits on the ground
        v.Position = Vector3::Scale(p, size);
    }
    // The ball still surrounds its own origin here, so the faces are turned outwards from there
    // and Append moves it to centre afterwards.
    Target.Append(*Faceted(*ball, {}), centre);
    return *this;
}

} // namespace engine
