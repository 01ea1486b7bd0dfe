/*
 * Checks the exact numbers engine::Random draws for a known seed, the limits of its ranges and how
 * evenly the draws fall. The seeds are fixed, so even the statistical tests see the same draws on
 * each run and do not fail by chance.
 */
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

using engine::Random;

namespace {

// The generator's first draws for seed 42, worked out apart from this code from the PCG32
// reference steps: a tape recorded by any build draws these same numbers on every other.
TEST(Random, DrawsTheSameNumbersOnEveryBuild) {
    Random rng(42);
    const std::array<std::uint32_t, 4> expected = {0xc2f57bd6u, 0x6b07c4a9u, 0x72b7b29bu, 0x44215383u};
    for (std::uint32_t e : expected)
        EXPECT_EQ(rng.Next(), e);
    // A fresh generator, so the digits come from the same raw numbers as above. They match those
    // numbers modulo 10: 0xc2f57bd6 is 3270867926 and gives 6.
    Random ints(42);
    const std::array<int, 8> digits = {6, 9, 5, 5, 7, 6, 0, 1};
    for (int d : digits)
        EXPECT_EQ(ints.Range(0, 10), d);
}

TEST(Random, SeedRestartsTheSequence) {
    Random rng(7);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(rng.Next());
    rng.Seed(7);
    for (std::uint32_t v : first)
        EXPECT_EQ(rng.Next(), v);
    rng.Seed(8);
    EXPECT_NE(rng.Next(), first[0]);
}

TEST(Random, IntegerRangesStayInsideAndReachBothEnds) {
    struct Case {
        int Min, Max;
    };
    // The upper end is exclusive, so {0, 1} can give only 0. INT_MIN to INT_MAX is wider than an
    // int can count.
    for (Case c : {Case{0, 1}, Case{2, 6}, Case{-5, 5}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 3, INT_MAX}}) {
        Random rng(3);
        bool sawMin = false, sawTop = false;
        for (int i = 0; i < 4000; ++i) {
            int v = rng.Range(c.Min, c.Max);
            ASSERT_GE(v, c.Min);
            ASSERT_LT(v, c.Max);
            sawMin |= v == c.Min;
            sawTop |= v == c.Max - 1;
        }
        // Only narrow ranges can be expected to hit both ends in 4000 draws. The subtraction is
        // done in long long because it would overflow an int for the widest case.
        if (static_cast<long long>(c.Max) - c.Min <= 10) {
            EXPECT_TRUE(sawMin && sawTop) << c.Min << ".." << c.Max;
        }
    }
}

// An empty or reversed range gives its first argument.
TEST(Random, EmptyRangesGiveTheirMinimum) {
    Random rng(1);
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 2), 5);
    EXPECT_EQ(rng.Range(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(rng.Range(3.0f, -1.0f), 3.0f);
    EXPECT_EQ(rng.Below(0), 0u);
}

// Each of ten values drawn 100,000 times lands within 3% of its share: no value is favoured.
TEST(Random, IntegersAreEvenlySpread) {
    Random rng(11);
    std::array<int, 10> counts{};
    const int draws = 100000;
    for (int i = 0; i < draws; ++i)
        ++counts[static_cast<size_t>(rng.Range(0, 10))];
    for (int n : counts)
        EXPECT_NEAR(n, draws / 10, draws / 10 * 0.03);
}

TEST(Random, FloatsStayInsideAndFillTheRangeEvenly) {
    Random rng(5);
    std::array<int, 4> quarters{};
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        float v = rng.Range(-2.0f, 6.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 6.0f);
        // Maps -2 to 6 onto 0 to 4. A draw of exactly 6 would give index 4, past the array, so it
        // is capped into the last quarter.
        ++quarters[static_cast<size_t>(std::min(3.0f, (v + 2.0f) / 2.0f))];
        float u = rng.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    for (int n : quarters)
        EXPECT_NEAR(n, draws / 4, draws / 4 * 0.04);
}

} // namespace
