#pragma once
// How loud a sound is, measured the way the mix is set: the RMS of its loudest short window
// (a click is as loud as its tick, a beep loop as its beep, not its silences), 0..1 of full
// scale, and the same in decibels.

#include <cstdint>
#include <span>

namespace engine {

class SoundLevel {
public:
    static constexpr float WindowSeconds = 0.2f; // shorter clips are measured whole

    // RMS of the loudest window of samples in -1..1; 0 for no samples.
    static double Loudest(std::span<const double> samples, int sampleRate);
    // The same for 16-bit samples, as a fraction of full scale.
    static double Loudest(std::span<const std::int16_t> samples, int sampleRate);
    // 20 log10 of a level of 0..1; -120 for silence.
    static double Decibels(double level);
    // The level of a number of decibels below full scale.
    static double FromDecibels(double decibels);
};

} // namespace engine
