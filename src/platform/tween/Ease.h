#pragma once
// Easing curves of the tween module: the named curves, and Easing, the value a tween (or a
// designer field) holds: either a named curve or a custom function of progress.

#include <functional>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Maps progress t in [0, 1] to eased progress; 0 at t = 0 and exactly 1 at t = 1. Back and
// elastic curves leave 0..1 in between. t outside 0..1 is clamped.
float EvaluateEase(Ease ease, float t);

class Easing {
public:
    using Curve = std::function<float(float)>;

    Easing(Ease ease = Ease::OutQuad) : Kind(ease) {}
    // A designer curve: called with progress in [0, 1]; an empty function means Linear.
    Easing(Curve curve) : Kind(Ease::Linear), Custom(std::move(curve)) {}

    float Evaluate(float t) const;
    bool IsCustom() const { return static_cast<bool>(Custom); }
    Ease Named() const { return Kind; }

private:
    Ease Kind;
    Curve Custom;
};

} // namespace engine
