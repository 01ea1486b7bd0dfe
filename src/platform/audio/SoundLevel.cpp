/*
 * Measures loudness as the highest RMS over a fixed-length window, and converts between such
 * levels and decibels. Both sample types share one template and differ only in the scale that
 * brings them to -1..1.
 */
#include "platform/audio/SoundLevel.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A running sum of squares over a sliding window, so a long clip costs one pass.
template <class Sample> double LoudestWindow(std::span<const Sample> samples, int sampleRate, double scale) {
    if (samples.empty() || sampleRate <= 0) return 0.0;
    // At 44100 Hz the window is 8820 samples; a clip of 1000 samples uses 1000, and the lower
    // bound of 1 keeps the final division valid.
    const size_t window = std::clamp<size_t>(
        static_cast<size_t>(SoundLevel::WindowSeconds * static_cast<float>(sampleRate)), 1, samples.size());
    auto square = [scale](Sample s) {
        double v = static_cast<double>(s) * scale;
        return v * v;
    };
    double sum = 0.0;
    for (size_t i = 0; i < window; ++i)
        sum += square(samples[i]);
    double loudest = sum;
    for (size_t i = window; i < samples.size(); ++i) {
        sum += square(samples[i]) - square(samples[i - window]);
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(std::max(0.0, loudest) / static_cast<double>(window));
}

} // namespace

double SoundLevel::Loudest(std::span<const double> samples, int sampleRate) {
    return LoudestWindow(samples, sampleRate, 1.0);
}

double SoundLevel::Loudest(std::span<const std::int16_t> samples, int sampleRate) {
    return LoudestWindow(samples, sampleRate, 1.0 / 32767.0);
}

double SoundLevel::Decibels(double level) {
    // The floor meets the curve, since 1e-6 is exactly -120 dB, and it keeps zero away from log10.
    return level > 1e-6 ? 20.0 * std::log10(level) : -120.0;
}

double SoundLevel::FromDecibels(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

} // namespace engine
