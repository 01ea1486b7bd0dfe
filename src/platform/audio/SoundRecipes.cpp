#include "platform/audio/SoundRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace engine {
namespace {

constexpr double Tau = 2.0 * std::numbers::pi;

// Samples of a signal given as a function of time in seconds, -1..1, scaled to 16 bits.
// The samples are made on the clips' worker thread: the signal must be self-contained.
AudioClipPtr Render(const char* name, double seconds, std::function<double(double)> signal) {
    const auto count = static_cast<size_t>(seconds * SoundRecipes::SampleRate);
    auto recipe = [count, signal = std::move(signal)] {
        std::vector<std::int16_t> samples(count);
        for (size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / SoundRecipes::SampleRate;
            double value = std::clamp(signal(t), -1.0, 1.0);
            samples[i] = static_cast<std::int16_t>(std::lround(value * 32767.0));
        }
        return samples;
    };
    return std::make_shared<AudioClip>(name, SoundRecipes::SampleRate, count, std::move(recipe));
}

double Sine(double frequency, double t) {
    return std::sin(Tau * frequency * t);
}

// A band-limited square: its first odd harmonics only, so it stays soft.
double SoftSquare(double frequency, double t) {
    return Sine(frequency, t) + Sine(3 * frequency, t) / 3 + Sine(5 * frequency, t) / 5;
}

// Rises over `attack` seconds, holds, falls over `release` seconds before `length`.
double Envelope(double t, double length, double attack, double release) {
    if (t < 0 || t >= length) return 0;
    double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double fall = release > 0 ? std::min(1.0, (length - t) / release) : 1.0;
    return rise * fall;
}

// Deterministic white noise: the same value for the same sample time.
double Noise(double t) {
    auto n = static_cast<std::uint32_t>(t * SoundRecipes::SampleRate) * 747796405u + 2891336453u;
    n = ((n >> ((n >> 28) + 4)) ^ n) * 277803737u;
    n = (n >> 22) ^ n;
    return static_cast<double>(n) / 2147483647.5 - 1.0;
}

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A plucked note: quick attack, exponential decay, silent by `length`.
double Pluck(double frequency, double t, double length) {
    if (t < 0 || t >= length) return 0;
    return Sine(frequency, t) * std::exp(-5.0 * t / length) * Envelope(t, length, 0.005, 0.02);
}

} // namespace

AudioClipPtr SoundRecipes::ButtonClick() {
    return Render("ButtonClick", 0.05, [](double t) {
        double decay = std::exp(-t * 120.0);
        return 0.6 * decay * (0.7 * Sine(1800, t) + 0.3 * Noise(t));
    });
}

AudioClipPtr SoundRecipes::CouplingClunk() {
    return Render("CouplingClunk", 0.35, [](double t) {
        double thump = Sine(70 - 30 * t, t) * std::exp(-t * 14.0);
        double clank = (Sine(910, t) + 0.7 * Sine(1370, t) + 0.5 * Sine(2210, t)) * std::exp(-t * 22.0);
        double hit = Noise(t) * std::exp(-t * 60.0);
        return Envelope(t, 0.35, 0.001, 0.03) * (0.45 * thump + 0.15 * clank + 0.2 * hit);
    });
}

AudioClipPtr SoundRecipes::Success() {
    return Render("Success", 0.8, [](double t) {
        const int notes[] = {3, 7, 10, 15}; // C5 E5 G5 C6
        double sum = 0;
        for (int i = 0; i < 4; ++i) {
            double start = i * 0.12;
            double length = i == 3 ? 0.8 - start : 0.3;
            sum += Pluck(Note(notes[i]), t - start, length);
        }
        return 0.35 * sum;
    });
}

AudioClipPtr SoundRecipes::Failure() {
    return Render("Failure", 1.0, [](double t) {
        const int notes[] = {-2, -6, -9}; // G4 Eb4 C4
        double sum = 0;
        for (int i = 0; i < 3; ++i) {
            double start = i * 0.28;
            double length = i == 2 ? 1.0 - start : 0.26;
            double local = t - start;
            double vibrato = i == 2 ? 0.01 * Sine(6, local) : 0;
            sum += Envelope(local, length, 0.01, 0.08) * SoftSquare(Note(notes[i]) * (1 + vibrato), local);
        }
        return 0.3 * sum;
    });
}

AudioClipPtr SoundRecipes::ReversingBeep() {
    return Render("ReversingBeep", 1.0,
                  [](double t) { return 0.5 * Envelope(t, 0.5, 0.005, 0.005) * Sine(1000, t); });
}

AudioClipPtr SoundRecipes::Horn() {
    return Render("Horn", 0.8, [](double t) {
        double tones = SoftSquare(311, t) + SoftSquare(370, t) + 0.3 * SoftSquare(622, t);
        return 0.25 * Envelope(t, 0.8, 0.03, 0.12) * tones;
    });
}

AudioClipPtr SoundRecipes::EngineLoop() {
    // Whole-number frequencies repeat exactly once a second, so the loop has no seam.
    return Render("EngineLoop", 1.0, [](double t) {
        double firing = 0;
        for (int h = 1; h <= 6; ++h)
            firing += Sine(30.0 * h, t + 0.013 * h) / h;
        double rattle = 0.15 * Sine(90, t) * Sine(7, t);
        return 0.4 * (firing + rattle);
    });
}

AudioClipPtr SoundRecipes::BackgroundMusic() {
    // C, A minor, F, G: a second each, bass held with short fades, an arpeggio in eighths.
    struct Chord {
        int Bass;
        int Tones[3];
    };
    static constexpr Chord Chords[] = {
        {-21, {3, 7, 10}}, {-24, {0, 3, 7}}, {-28, {-4, 0, 3}}, {-26, {-2, 2, 5}}};
    // The chords' frequencies, worked out once rather than for every sample: the music is the
    // first sound the game plays, so the sooner it is made the better.
    struct Tuned {
        double Bass, BassOctave, Tones[3];
    };
    std::array<Tuned, 4> tuned{};
    for (size_t bar = 0; bar < tuned.size(); ++bar) {
        const Chord& chord = Chords[bar];
        tuned[bar] = {Note(chord.Bass),
                      Note(chord.Bass + 12),
                      {Note(chord.Tones[0]), Note(chord.Tones[1]), Note(chord.Tones[2])}};
    }
    return Render("BackgroundMusic", 4.0, [tuned](double t) {
        int bar = std::min(3, static_cast<int>(t));
        double local = t - bar;
        const Tuned& chord = tuned[static_cast<size_t>(bar)];
        double bass = Envelope(local, 1.0, 0.02, 0.05) *
                      (Sine(chord.Bass, local) + 0.3 * Sine(chord.BassOctave, local));
        int eighth = std::min(7, static_cast<int>(local * 8));
        double pluck = Pluck(chord.Tones[eighth % 3], local - eighth / 8.0, 0.125);
        return 0.3 * bass + 0.25 * pluck;
    });
}

} // namespace engine
