/*
 * Turns the linear progress of a tween into eased progress. Easing::Evaluate sends clamped
 * progress to a custom curve if there is one, and otherwise asks EvaluateEase for the named curve.
 * EvaluateEase settles both ends itself and passes on just the progress strictly between 0 and 1,
 * so the formulas in Interior need not hit 0 or 1 exactly.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float BackC1 = 1.70158f;
constexpr float BackC2 = BackC1 * 1.525f;
// One more than BackC1, so InBack, BackC3 * t^3 - BackC1 * t^2, reaches 1 at t = 1 after dipping
// below zero: about -0.088 at t = 0.5.
constexpr float BackC3 = BackC1 + 1.0f;

// Four parabolas of equal steepness, each shifted to its own centre and raised so that neighbours
// meet at 1. At t = 1 / d the first gives 1, and the second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The halves meet at 0.5 for any power: with power 2, t = 0.25 gives 2 * 0.0625 = 0.125, and t =
// 0.5 gives 1 - 1 / 2.
float InOutPower(float t, float power) {
    return t < 0.5f ? std::pow(2.0f, power - 1.0f) * std::pow(t, power)
                    : 1.0f - std::pow(-2.0f * t + 2.0f, power) / 2.0f;
}

// Expects 0 < t < 1. At t = 0 InExpo would give 2^-10, about 0.001, instead of 0.
float Interior(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return InOutPower(t, 2.0f);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return InOutPower(t, 3.0f);
    case Ease::InQuart:
        return std::pow(t, 4.0f);
    case Ease::OutQuart:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
        return InOutPower(t, 4.0f);
    case Ease::InSine:
        return 1.0f - std::cos(t * Pi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * Pi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InBack:
        return BackC3 * t * t * t - BackC1 * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + BackC3 * u * u * u + BackC1 * u * u;
    }
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((BackC2 + 1.0f) * 2.0f * t - BackC2)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((BackC2 + 1.0f) * (t * 2.0f - 2.0f) + BackC2) +
                           2.0f) /
                              2.0f;
    case Ease::InElastic:
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * Pi / 3.0f));
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * Pi / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
        constexpr float c5 = 2.0f * Pi / 4.5f;
        float s = std::sin((20.0f * t - 11.125f) * c5);
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached by a value that matches no enumerator, which then eases linearly.
    return t;
}

} // namespace

// The negated comparison also catches NaN, which gives 0.
float EvaluateEase(Ease ease, float t) {
    // The ends are exact, so a finished tween lands on its target value to the bit.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Interior(ease, t);
}

// A custom curve's result is returned as it is, so its ends are not pinned to 0 and 1 as those of
// the named curves are.
float Easing::Evaluate(float t) const {
    if (Custom) return Custom(std::clamp(t, 0.0f, 1.0f));
    return EvaluateEase(Kind, t);
}

} // namespace engine
