/*
 * Checks easing curves at fixed points against a table, then checks that some of them never step
 * backwards, and finally the Easing wrapper, which holds either a named curve or a custom
 * function. Progress is a fraction from 0 to 1, and both routes clamp it before the curve is
 * applied.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Ease;
using engine::Easing;

namespace {

struct EaseCase {
    Ease Curve;
    const char* Name;
    // Expected output at progress 0.25; for InQuad that is 0.25 * 0.25 = 0.0625, and for OutQuad 1
    // - 0.75 * 0.75 = 0.4375.
    float AtQuarter;
    float AtHalf;
};

// Reference values computed independently from the curves' textbook definitions.
const EaseCase Cases[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f},
    {Ease::InCubic, "InCubic", 0.015625f, 0.125f},
    {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f},
    {Ease::InQuart, "InQuart", 0.00390625f, 0.0625f},
    {Ease::OutQuart, "OutQuart", 0.68359375f, 0.9375f},
    {Ease::InSine, "InSine", 0.0761205f, 0.2928932f},
    {Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f},
    {Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f},
    {Ease::InExpo, "InExpo", 0.0055243f, 0.03125f},
    {Ease::OutExpo, "OutExpo", 0.8232233f, 0.96875f},
    {Ease::InBack, "InBack", -0.0641366f, -0.0876975f},
    {Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f},
    {Ease::InOutBack, "InOutBack", -0.0996818f, 0.5f},
    {Ease::InElastic, "InElastic", -0.0055243f, -0.015625f},
    {Ease::OutElastic, "OutElastic", 0.9116117f, 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.0119694f, 0.5f},
    {Ease::InBounce, "InBounce", 0.02734375f, 0.234375f},
    {Ease::OutBounce, "OutBounce", 0.47265625f, 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.1171875f, 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsExactlyAtOneAndPassesItsReferencePoints) {
    for (const EaseCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        // The ends are compared exactly, so a finished tween can land on its target without a
        // rounding error. The points between have a tolerance, as the table's values are rounded.
        EXPECT_EQ(engine::EvaluateEase(c.Curve, 0.0f), 0.0f);
        EXPECT_EQ(engine::EvaluateEase(c.Curve, 1.0f), 1.0f);
        EXPECT_NEAR(engine::EvaluateEase(c.Curve, 0.25f), c.AtQuarter, 1e-4f);
        EXPECT_NEAR(engine::EvaluateEase(c.Curve, 0.5f), c.AtHalf, 1e-4f);
        // Progress outside 0..1 (a rounding overshoot) is clamped, never extrapolated.
        EXPECT_EQ(engine::EvaluateEase(c.Curve, -0.5f), 0.0f);
        EXPECT_EQ(engine::EvaluateEase(c.Curve, 1.5f), 1.0f);
    }
}

TEST(Ease, PowerCurvesClimbSteadily) {
    // Back and elastic curves are absent because they overshoot and would fail this check.
    for (Ease curve : {Ease::InQuad, Ease::OutQuad, Ease::InOutCubic, Ease::OutSine, Ease::InOutExpo}) {
        float previous = 0;
        for (int i = 1; i <= 100; ++i) {
            float value = engine::EvaluateEase(curve, static_cast<float>(i) / 100.0f);
            // Equal neighbours are allowed, since a flat stretch may round to the same float.
            EXPECT_GE(value, previous) << "curve " << static_cast<int>(curve) << " at " << i;
            previous = value;
        }
    }
}

TEST(Easing, CustomCurveIsCalledWithClampedProgressAndNamedCurvesDefaultToOutQuad) {
    Easing designer([](float t) { return t * t * t; });
    EXPECT_TRUE(designer.IsCustom());
    EXPECT_FLOAT_EQ(designer.Evaluate(0.5f), 0.125f);
    // Progress 2 is clamped to 1 before the call; unclamped, the cube would be 8.
    EXPECT_FLOAT_EQ(designer.Evaluate(2.0f), 1.0f);

    Easing standard;
    EXPECT_FALSE(standard.IsCustom());
    EXPECT_EQ(standard.Named(), Ease::OutQuad);
    // OutQuad at one half is 1 - 0.5 * 0.5 = 0.75, where a linear curve would give 0.5.
    EXPECT_FLOAT_EQ(standard.Evaluate(0.5f), 0.75f);
}

} // namespace
