#pragma once
// The one seeded random generator of the game, so runs can be replayed: our own generator
// (PCG32) and our own distributions, so that a seed draws the same numbers on every standard
// library and on every target (the standard library's distributions differ between them).

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 12345) { Seed(seed); }
    // Restarts the sequence: the same seed always draws the same numbers.
    void Seed(std::uint32_t seed);
    // The next raw 32 bits.
    std::uint32_t Next();
    // Uniform integer in [0, bound); 0 when bound is 0. Unbiased (rejection of the short tail).
    std::uint32_t Below(std::uint32_t bound);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive]; minInclusive when the range is empty.
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value();

    // The current world's generator.
    static Random& Global();

private:
    std::uint64_t State = 0;
    std::uint64_t Increment = 0;
};

} // namespace engine
