#pragma once
// The point and spot lights a frame's surface shaders loop over: up to eight slots, lights side by
// side that shine alike merged into one, and the count rounded up to the lengths the shaders are
// compiled for. Plain data, filled once a frame by the scene renderer.

#include <glm/glm.hpp>

#include <array>

namespace engine::gl {

struct LocalLights {
    static constexpr int Slots = 8;
    int Count = 0;
    // Count rounded up to 1, 2, 4 or 8, the extra slots dark. Each length is a program of its
    // own, which costs the driver a compile and a megabyte or two, so a light more or less (an
    // indicator) does not make new ones. 0 when there are no lights.
    int ShaderCount = 0;
    std::array<glm::vec4, Slots> Position{}; // world position, range in metres in w
    std::array<glm::vec4, Slots> Color{};    // colour times intensity; w: the slot's weight
    std::array<glm::vec4, Slots>
        Direction{}; // way it shines; w: cosine of half the cone, -2 for a point light

    // Adds a light, merged with one already in a slot that stands beside it and shines alike; a
    // light that finds all slots taken is left out.
    void Add(glm::vec4 position, glm::vec3 color, glm::vec4 direction);
    // Sets ShaderCount and darkens the slots between Count and it.
    void Pad();

private:
    bool Merge(glm::vec4 position, glm::vec3 color, glm::vec4 direction);
};

} // namespace engine::gl
