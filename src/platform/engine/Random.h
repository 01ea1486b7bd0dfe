#pragma once
// The one seeded random generator of the game, so runs can be replayed.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 12345) : Engine(seed) {}
    void Seed(std::uint32_t seed) { Engine.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    // The current world's generator.
    static Random& Global();

private:
    std::mt19937 Engine;
};

} // namespace engine
