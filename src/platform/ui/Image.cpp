/*
 * Clamps the fill amount, testing NaN first because it fails ordered comparisons.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    Fill = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

} // namespace engine
