#include "platform/engine/Random.h"

#include "platform/engine/World.h"

namespace engine {

namespace {
constexpr std::uint64_t Multiplier = 6364136223846793005ull;
constexpr std::uint64_t Stream = 1442695040888963407ull; // the generator's default stream (odd)
} // namespace

void Random::Seed(std::uint32_t seed) {
    State = 0;
    Increment = Stream;
    Next();
    State += seed;
    Next();
}

std::uint32_t Random::Next() {
    std::uint64_t old = State;
    State = old * Multiplier + Increment;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

std::uint32_t Random::Below(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Values under the threshold would make the low results more likely: draw again.
    std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        std::uint32_t r = Next();
        if (r >= threshold) return r % bound;
    }
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both ends reachable.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (!(maxInclusive > minInclusive)) return minInclusive;
    float v = minInclusive + (maxInclusive - minInclusive) * Value();
    return v > maxInclusive ? maxInclusive : v; // rounding must not step past the top
}

Random& Random::Global() {
    return World::Current().Rng;
}

} // namespace engine
