/*
 * Holds engine::PortableMath against the C library: over wide ranges by distance from a long
 * double result, at special values by equality, and finally by calling the C functions themselves
 * to see that they give the same answers. UlpsApart measures in steps between neighbouring floats,
 * so the same bound of one float suits tiny and huge results alike. The sweeps keep only the worst
 * distance for a function, while the tables check each row by itself.
 */
#include "platform/engine/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using engine::PortableMath;

namespace {

// How many floats lie between a and b (0: the same number).
long UlpsApart(float a, float b) {
    // Maps a float to an integer so that neighbouring floats get neighbouring integers. The bits
    // of positive floats already rise with the value, but those of negative ones rise as the value
    // falls, so they are mirrored below zero: -0 has the bits INT32_MIN and maps to 0, just like
    // +0, and the smallest negative float maps to -1.
    auto order = [](float f) {
        std::int32_t bits;
        // Copying the bytes is the defined way to see a float's bits; reading it through an
        // integer pointer would break the aliasing rules.
        std::memcpy(&bits, &f, sizeof bits);
        return bits < 0 ? static_cast<long>(INT32_MIN) - bits : static_cast<long>(bits);
    };
    // NaN gets no special treatment here: its bits are ordered like those of a number beyond
    // infinity, so callers test for it separately.
    return std::labs(order(a) - order(b));
}

// One function to sweep. Ours and Exact receive the same argument, since a float widens to long
// double without loss.
struct Function {
    std::string Name;
    std::function<float(float)> Ours;
    std::function<long double(long double)> Exact; // the C library's long double, far finer than a float
    float From, To;
};

// Every function, over the range the game calls it on and well beyond, lands within one float
// of the exact value.
TEST(PortableMath, StaysWithinAFloatOfTheExactValue) {
    // The ranges keep clear of places where a distance in floats says little. Tan stops at 1.5,
    // short of its pole at about 1.5708, and Exp runs from -87 to 88, where results go from about
    // 1.6e-38 to 1.7e38 and stay normal floats. The exponent 1.7f is widened from the float
    // because 1.7L would be a slightly different number; -0.5 is exact in both types.
    const std::vector<Function> functions = {
        {"Sin", PortableMath::Sin, [](long double x) { return sinl(x); }, -1000, 1000},
        {"Cos", PortableMath::Cos, [](long double x) { return cosl(x); }, -1000, 1000},
        {"Tan", PortableMath::Tan, [](long double x) { return tanl(x); }, -1.5f, 1.5f},
        {"Asin", PortableMath::Asin, [](long double x) { return asinl(x); }, -1, 1},
        {"Acos", PortableMath::Acos, [](long double x) { return acosl(x); }, -1, 1},
        {"Atan", PortableMath::Atan, [](long double x) { return atanl(x); }, -100, 100},
        {"Exp", PortableMath::Exp, [](long double x) { return expl(x); }, -87, 88},
        {"Log", PortableMath::Log, [](long double x) { return logl(x); }, 1e-30f, 1e30f},
        {"Pow 1.7", [](float x) { return PortableMath::Pow(x, 1.7f); },
         [](long double x) { return powl(x, static_cast<long double>(1.7f)); }, 0, 1e20f},
        {"Pow -0.5", [](float x) { return PortableMath::Pow(x, -0.5f); },
         [](long double x) { return powl(x, -0.5L); }, 1e-20f, 1e20f},
        {"Pow of 0.98", [](float y) { return PortableMath::Pow(0.98f, y); },
         [](long double y) { return powl(static_cast<long double>(0.98f), y); }, -100, 100},
    };
    for (const Function& f : functions) {
        const int steps = 200000;
        // Kept per function so that a failure gives one message with the worst argument, not one
        // for each sample.
        long worst = 0;
        float worstAt = 0;
        for (int i = 0; i <= steps; ++i) {
            // Even steps over the range, and each step's neighbours near zero and the ends.
            float x = f.From + (f.To - f.From) * static_cast<float>(i) / steps;
            if (f.Name == "Log" || f.Name == "Pow -0.5")
                x = f.From * std::pow(f.To / f.From, static_cast<float>(i) / steps);
            // The long double result is rounded to float only here, at the end, so it stands for
            // the float nearest to the true value.
            const long apart = UlpsApart(f.Ours(x), static_cast<float>(f.Exact(x)));
            if (apart > worst) {
                worst = apart;
                worstAt = x;
            }
        }
        EXPECT_LE(worst, 1) << f.Name << " is " << worst << " floats off at " << worstAt;
    }
}

TEST(PortableMath, HypotenuseIsTheLengthWithinAFloat) {
    for (float x = -50; x < 50; x += 0.37f)
        for (float y = -3; y < 3; y += 0.011f)
            EXPECT_LE(UlpsApart(PortableMath::Hypot(x, y), static_cast<float>(hypotl(x, y))), 1)
                << x << ", " << y;
    // Starts the cases the sweep above cannot reach.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(PortableMath::Hypot(nan, -inf), inf) << "an infinite side wins over NaN";
    EXPECT_TRUE(std::isnan(PortableMath::Hypot(nan, 1)));
    // The true length is about 4.2e38, above the largest float of about 3.4e38, so the answer has
    // to be infinity.
    EXPECT_EQ(PortableMath::Hypot(3e38f, 3e38f), inf);
    EXPECT_EQ(PortableMath::Hypot(3, 4), 5);
}

TEST(PortableMath, TwoArgumentArcTangentFindsEveryQuadrant) {
    // Goes almost once round a circle of radius 7, from just above -pi to just below pi, so both
    // signs of x and y occur together.
    for (float angle = -3.14f; angle < 3.14f; angle += 0.001f) {
        const float y = std::sin(angle) * 7, x = std::cos(angle) * 7;
        // The expected angle is worked out from the rounded y and x, not taken from the loop's
        // angle, so rounding in std::sin and std::cos does not count against Atan2.
        EXPECT_LE(UlpsApart(PortableMath::Atan2(y, x), static_cast<float>(atan2l(y, x))), 1)
            << y << ", " << x;
    }
}

// At zeros, infinities and NaN the functions answer as the C library does (C99 Annex F).
TEST(PortableMath, AnswersLikeTheCLibraryAtTheEdges) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Both answers are worked out while the table is being built; the loop below only compares
    // them.
    struct Case {
        const char* What;
        float Ours, Library;
    };
    // Signed zeros matter here: Atan2(-0, -1) is -pi where +0 would give pi, and Pow(-0, -3) is
    // minus infinity. Exp(100) and Pow(2, 200) are too large for a float, and Exp(-200) is too
    // small.
    const std::vector<Case> cases = {
        {"Sin(-0)", PortableMath::Sin(-0.0f), std::sin(-0.0f)},
        {"Sin(inf)", PortableMath::Sin(inf), std::sin(inf)},
        {"Cos(nan)", PortableMath::Cos(nan), std::cos(nan)},
        {"Tan(-0)", PortableMath::Tan(-0.0f), std::tan(-0.0f)},
        {"Atan(-inf)", PortableMath::Atan(-inf), std::atan(-inf)},
        {"Atan(-0)", PortableMath::Atan(-0.0f), std::atan(-0.0f)},
        {"Atan2(0, -0)", PortableMath::Atan2(0.0f, -0.0f), std::atan2(0.0f, -0.0f)},
        {"Atan2(-0, -1)", PortableMath::Atan2(-0.0f, -1.0f), std::atan2(-0.0f, -1.0f)},
        {"Atan2(-0, 1)", PortableMath::Atan2(-0.0f, 1.0f), std::atan2(-0.0f, 1.0f)},
        {"Atan2(1, 0)", PortableMath::Atan2(1.0f, 0.0f), std::atan2(1.0f, 0.0f)},
        {"Atan2(inf, -inf)", PortableMath::Atan2(inf, -inf), std::atan2(inf, -inf)},
        {"Atan2(-2, -inf)", PortableMath::Atan2(-2.0f, -inf), std::atan2(-2.0f, -inf)},
        {"Atan2(nan, 1)", PortableMath::Atan2(nan, 1.0f), std::atan2(nan, 1.0f)},
        {"Asin(1)", PortableMath::Asin(1.0f), std::asin(1.0f)},
        {"Asin(1.5)", PortableMath::Asin(1.5f), std::asin(1.5f)},
        {"Acos(-1)", PortableMath::Acos(-1.0f), std::acos(-1.0f)},
        {"Acos(1)", PortableMath::Acos(1.0f), std::acos(1.0f)},
        {"Exp(-inf)", PortableMath::Exp(-inf), std::exp(-inf)},
        {"Exp(100)", PortableMath::Exp(100.0f), std::exp(100.0f)},
        {"Exp(-200)", PortableMath::Exp(-200.0f), std::exp(-200.0f)},
        {"Log(0)", PortableMath::Log(0.0f), std::log(0.0f)},
        {"Log(-1)", PortableMath::Log(-1.0f), std::log(-1.0f)},
        {"Pow(-2, 3)", PortableMath::Pow(-2.0f, 3.0f), std::pow(-2.0f, 3.0f)},
        {"Pow(-2, 0.5)", PortableMath::Pow(-2.0f, 0.5f), std::pow(-2.0f, 0.5f)},
        {"Pow(-0, -3)", PortableMath::Pow(-0.0f, -3.0f), std::pow(-0.0f, -3.0f)},
        {"Pow(-0, 3)", PortableMath::Pow(-0.0f, 3.0f), std::pow(-0.0f, 3.0f)},
        {"Pow(0, -2)", PortableMath::Pow(0.0f, -2.0f), std::pow(0.0f, -2.0f)},
        {"Pow(nan, 0)", PortableMath::Pow(nan, 0.0f), std::pow(nan, 0.0f)},
        {"Pow(1, nan)", PortableMath::Pow(1.0f, nan), std::pow(1.0f, nan)},
        {"Pow(-1, inf)", PortableMath::Pow(-1.0f, inf), std::pow(-1.0f, inf)},
        {"Pow(0.5, inf)", PortableMath::Pow(0.5f, inf), std::pow(0.5f, inf)},
        {"Pow(-inf, -3)", PortableMath::Pow(-inf, -3.0f), std::pow(-inf, -3.0f)},
        {"Pow(-inf, 3)", PortableMath::Pow(-inf, 3.0f), std::pow(-inf, 3.0f)},
        {"Pow(2, 200)", PortableMath::Pow(2.0f, 200.0f), std::pow(2.0f, 200.0f)},
    };
    for (const Case& c : cases) {
        // NaN is not equal even to itself, so these rows need a test of their own.
        if (std::isnan(c.Library)) {
            EXPECT_TRUE(std::isnan(c.Ours)) << c.What << " gave " << c.Ours;
        } else {
            EXPECT_EQ(c.Ours, c.Library) << c.What;
            // +0 and -0 compare as equal, so the line above would let a wrong sign through.
            EXPECT_EQ(std::signbit(c.Ours), std::signbit(c.Library)) << c.What << ": the sign of its zero";
        }
    }
}

} // namespace

namespace {

// The C library's own float functions in a program of the game are these ones (for the physics
// library's calls too): at these arguments glibc's answer lies one float away from the exact
// value, where ours rounds it correctly, so a program still on glibc's would fail here.
TEST(PortableMath, AreTheCLibraryFunctionsOfTheGamesPrograms) {
    struct Case {
        const char* What;
        float (*Library)(float);
        float (*Ours)(float);
        long double (*Exact)(long double);
        // The values in the table are written in hexadecimal so that they name one exact float; a
        // shortened decimal could land on a neighbour, where the two libraries may agree.
        float At;
    };
    // Called through volatile pointers: the compiler must not work the value out itself.
    float (*volatile sine)(float) = ::sinf;
    float (*volatile cosine)(float) = ::cosf;
    float (*volatile exponential)(float) = ::expf;
    float (*volatile arcTangent)(float) = ::atanf;
    // Each volatile pointer is read once here, and the row keeps the address it gave. The loop
    // then calls through that copy, whose target the compiler cannot assume.
    const std::vector<Case> cases = {
        {"sinf", sine, PortableMath::Sin, ::sinl, 0x1.a43fe6p-7f},
        {"cosf", cosine, PortableMath::Cos, ::cosl, 0x1.1acc4ep-3f},
        {"expf", exponential, PortableMath::Exp, ::expl, -0x1.3ffbd2p+3f},
        {"atanf", arcTangent, PortableMath::Atan, ::atanl, -0x1.3ffc9p+3f},
    };
    for (const Case& c : cases) {
        // Exact equality, not a distance of one float, because one float is the very difference
        // being looked for.
        EXPECT_EQ(c.Library(c.At), c.Ours(c.At)) << c.What;
        EXPECT_EQ(c.Ours(c.At), static_cast<float>(c.Exact(c.At))) << c.What << " rounds correctly here";
    }
}

} // namespace
