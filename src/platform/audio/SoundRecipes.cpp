#include "platform/audio/SoundRecipes.h"

#include "platform/audio/SoundLevel.h"
#include "platform/audio/SoundMix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <numbers>
#include <string>

namespace engine {
namespace {

constexpr double Tau = 2.0 * std::numbers::pi;
constexpr double Rate = SoundRecipes::SampleRate;

// How a loop's end meets its start. A signal that repeats exactly needs nothing; one with
// noise or filters is made a little longer and its tail faded into its head: linearly where
// head and tail are alike, with equal power where they are unrelated noise.
enum class Seam { None, Linear, EqualPower };

struct Shape {
    double Seconds;
    double LevelDb; // from the mix table
    Seam Join = Seam::None;
    double FadeSeconds = 0;
};

void JoinSeam(std::vector<double>& raw, size_t count, const Shape& shape) {
    const size_t fade = raw.size() - count;
    for (size_t i = 0; i < fade; ++i) {
        double x = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        double in = shape.Join == Seam::Linear ? x : std::sin(x * std::numbers::pi / 2);
        double out = shape.Join == Seam::Linear ? 1 - x : std::cos(x * std::numbers::pi / 2);
        raw[i] = raw[i] * in + raw[count + i] * out;
    }
    raw.resize(count);
}

// The loudest any sample may be: room for a few sounds at once before the mix clips.
constexpr double Headroom = 0.7;

// Brings the sound to its level in the mix, its peaks within the headroom, as 16-bit samples.
std::vector<std::int16_t> ToLevel(const std::vector<double>& raw, double levelDb) {
    double level = SoundLevel::Loudest(raw, SoundRecipes::SampleRate);
    double peak = 0;
    for (double v : raw)
        peak = std::max(peak, std::abs(v));
    double gain = level > 0 ? SoundLevel::FromDecibels(levelDb) / level : 0.0;
    if (peak * gain > Headroom) gain = Headroom / peak;
    std::vector<std::int16_t> samples(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(raw[i] * gain, -1.0, 1.0) * 32767.0));
    return samples;
}

// A clip of a signal given as a function of time in seconds, called once per sample in order
// (so it may keep filter state), brought to its mix level. The samples are made on the clips'
// worker thread: the signal must be self-contained.
AudioClipPtr Render(const char* name, Shape shape, std::function<double(double)> signal) {
    const auto count = static_cast<size_t>(shape.Seconds * Rate);
    const auto fade = shape.Join == Seam::None ? size_t{0} : static_cast<size_t>(shape.FadeSeconds * Rate);
    auto recipe = [count, fade, shape, signal = std::move(signal)] {
        std::vector<double> raw(count + fade);
        for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = signal(static_cast<double>(i) / Rate);
        if (fade > 0) JoinSeam(raw, count, shape);
        return ToLevel(raw, shape.LevelDb);
    };
    return std::make_shared<AudioClip>(name, SoundRecipes::SampleRate, count, std::move(recipe));
}

// One clip per recipe while anything holds it: every truck shares one engine loop.
AudioClipPtr Shared(const char* name, const std::function<AudioClipPtr()>& make) {
    static std::mutex guard;
    static std::map<std::string, std::weak_ptr<const AudioClip>> made;
    std::lock_guard lock(guard);
    if (AudioClipPtr live = made[name].lock()) return live;
    AudioClipPtr clip = make();
    made[name] = clip;
    return clip;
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

// A number in 0..1 from any integer: the same for the same input.
double Hash(std::uint32_t n) {
    n = n * 747796405u + 2891336453u;
    n = ((n >> ((n >> 28) + 4)) ^ n) * 277803737u;
    n = (n >> 22) ^ n;
    return static_cast<double>(n) / 4294967295.0;
}

// Deterministic white noise, -1..1: the same value for the same sample time.
double Noise(double t) {
    return 2.0 * Hash(static_cast<std::uint32_t>(t * Rate)) - 1.0;
}

// A decaying ring that starts at `start`: the shape of a knock, a drop or a clank.
double Strike(double t, double start, double frequency, double decay) {
    double local = t - start;
    if (local < 0 || local * decay > 12) return 0;
    return Sine(frequency, local) * std::exp(-local * decay) * std::min(1.0, local * 2000);
}

// Filters for the recipes' noises; each keeps its state between the samples of one clip.
struct OnePole {
    double Coefficient, State = 0;
    explicit OnePole(double cutoff) : Coefficient(1 - std::exp(-Tau * cutoff / Rate)) {}
    double Low(double x) { return State += Coefficient * (x - State); }
    double High(double x) { return x - Low(x); }
};

struct BandPass { // a resonant band around one frequency (a two-pole filter of the usual cookbook)
    double B0, B2, A1, A2, X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    BandPass(double centre, double q) {
        double w = Tau * centre / Rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        B0 = alpha / a0;
        B2 = -alpha / a0;
        A1 = -2 * std::cos(w) / a0;
        A2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        double y = B0 * x + B2 * X2 - A1 * Y1 - A2 * Y2;
        X2 = X1;
        X1 = x;
        Y2 = Y1;
        Y1 = y;
        return y;
    }
};

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A sine tone from a given moment on, one sample after another in order, by the two-term
// recurrence of a sine: a multiplication and a subtraction a sample instead of a sin().
struct Oscillator {
    double Now = 0, Before = 0, Step = 0;
    // The tone of frequency (Hz), `since` seconds after its start at the next sample.
    void Start(double frequency, double since) {
        const double w = Tau * frequency / Rate;
        Now = std::sin(Tau * frequency * since);
        Before = std::sin(Tau * frequency * since - w);
        Step = 2 * std::cos(w);
    }
    double Next() {
        const double value = Now;
        Now = Step * Now - Before;
        Before = value;
        return value;
    }
};

// A plucked note: quick attack, exponential decay, silent by `length`.
double Pluck(double frequency, double t, double length) {
    if (t < 0 || t >= length) return 0;
    return Sine(frequency, t) * std::exp(-5.0 * t / length) * Envelope(t, length, 0.005, 0.02);
}

// Drops of water: short rising chirps (a bubble closing) at seeded times within [from, to).
double Droplets(double t, std::uint32_t seed, int count, double from, double to) {
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        auto k = seed + static_cast<std::uint32_t>(i) * 3u;
        double start = from + (to - from) * Hash(k);
        double local = t - start;
        if (local < 0 || local > 0.05) continue;
        double frequency = 1400 + 2400 * Hash(k + 1);
        double phase = Tau * frequency * (local + 8 * local * local); // rises as it rings
        sum += (0.4 + 0.6 * Hash(k + 2)) * std::sin(phase) * std::exp(-local * 90);
    }
    return sum;
}

// The clunk of a heavy latch or hitch: a low thump, a metal ring and the hit itself.
double Clunk(double t, double start, double thumpHz) {
    double local = t - start;
    if (local < 0) return 0;
    double thump = Sine(thumpHz - 30 * local, local) * std::exp(-local * 16);
    double ring =
        Strike(t, start, 730, 24) + 0.7 * Strike(t, start, 1160, 28) + 0.4 * Strike(t, start, 1840, 34);
    double hit = Noise(t) * std::exp(-local * 70);
    return std::min(1.0, local * 1000) * (0.6 * thump + 0.2 * ring + 0.25 * hit);
}

AudioClipPtr MakeEngineLoop() {
    // A six-cylinder diesel at idle: 36 firings a second, each a knock of the block and a
    // burst of injector clatter, the cylinders a little uneven; a whole number of firings
    // repeats once a second.
    constexpr double Firing = 36;
    static constexpr double Cylinders[] = {1.0, 0.82, 0.93, 0.78, 0.97, 0.86};
    return Render("EngineLoop", {1.0, SoundMix::EngineLevel, Seam::Linear, 0.03},
                  [clatter = BandPass(1400, 1.2), body = OnePole(900)](double t) mutable {
                      double phase = t * Firing;
                      auto index = static_cast<std::uint32_t>(phase);
                      double local = (phase - index) / Firing;
                      double strength = Cylinders[index % 6];
                      double knock = strength * std::exp(-local * 90) *
                                     (Sine(110, local) + 0.5 * Sine(230, local) + 0.3 * Sine(370, local));
                      double tick = clatter(Noise(t) * std::exp(-local * 260) * strength);
                      double hum = 0;
                      for (int h = 1; h <= 5; ++h)
                          hum += Sine(Firing * h, t + 0.011 * h) / h;
                      return body.Low(0.7 * knock + 0.35 * hum) + 1.6 * tick;
                  });
}

} // namespace

AudioClipPtr SoundRecipes::ButtonClick() {
    return Shared("ButtonClick", [] {
        return Render("ButtonClick", {0.05, SoundMix::ButtonClickLevel}, [](double t) {
            double decay = std::exp(-t * 120.0);
            return decay * (0.7 * Sine(1800, t) + 0.3 * Noise(t)) * Envelope(t, 0.05, 0.0005, 0.01);
        });
    });
}

AudioClipPtr SoundRecipes::CouplingClunk() {
    return Shared("CouplingClunk", [] {
        return Render("CouplingClunk", {0.4, SoundMix::CouplingClunkLevel},
                      [](double t) { return Envelope(t, 0.4, 0, 0.05) * Clunk(t, 0.0, 70); });
    });
}

AudioClipPtr SoundRecipes::ReadyChime() {
    // A dashboard's soft two-note chime, a fifth apart (E6 then B6), each a bell's partials dying away.
    return Shared("ReadyChime", [] {
        return Render("ReadyChime", {0.45, SoundMix::ReadyChimeLevel}, [](double t) {
            double sum = 0;
            for (int i = 0; i < 2; ++i) {
                double start = i * 0.12, f = Note(i == 0 ? 19 : 26);
                sum += Strike(t, start, f, 9) + 0.3 * Strike(t, start, 2.76 * f, 16);
            }
            return Envelope(t, 0.45, 0, 0.08) * sum;
        });
    });
}

AudioClipPtr SoundRecipes::Success() {
    return Shared("Success", [] {
        return Render("Success", {0.8, SoundMix::SuccessLevel}, [](double t) {
            const int notes[] = {3, 7, 10, 15}; // C5 E5 G5 C6
            double sum = 0;
            for (int i = 0; i < 4; ++i) {
                double start = i * 0.12;
                double length = i == 3 ? 0.8 - start : 0.3;
                sum += Pluck(Note(notes[i]), t - start, length) +
                       0.2 * Pluck(2 * Note(notes[i]), t - start, length);
            }
            return sum;
        });
    });
}

AudioClipPtr SoundRecipes::Failure() {
    return Shared("Failure", [] {
        return Render("Failure", {1.0, SoundMix::FailureLevel}, [](double t) {
            const int notes[] = {-2, -6, -9}; // G4 Eb4 C4
            double sum = 0;
            for (int i = 0; i < 3; ++i) {
                double start = i * 0.28;
                double length = i == 2 ? 1.0 - start : 0.26;
                double local = t - start;
                double vibrato = i == 2 ? 0.01 * Sine(6, local) : 0;
                sum +=
                    Envelope(local, length, 0.01, 0.08) * SoftSquare(Note(notes[i]) * (1 + vibrato), local);
            }
            return sum;
        });
    });
}

AudioClipPtr SoundRecipes::ReversingBeep() {
    // A piezo beeper's tone: 1 kHz with a little of its third harmonic for bite.
    return Shared("ReversingBeep", [] {
        return Render("ReversingBeep", {1.0, SoundMix::ReversingBeepLevel}, [](double t) {
            return Envelope(t, 0.5, 0.005, 0.005) * (Sine(1000, t) + 0.15 * Sine(3000, t));
        });
    });
}

AudioClipPtr SoundRecipes::Horn() {
    return Shared("Horn", [] {
        return Render("Horn", {0.8, SoundMix::HornLevel}, [](double t) {
            double tones = SoftSquare(311, t) + SoftSquare(370, t) + 0.3 * SoftSquare(622, t);
            return Envelope(t, 0.8, 0.03, 0.12) * tones;
        });
    });
}

AudioClipPtr SoundRecipes::EngineLoop() {
    return Shared("EngineLoop", MakeEngineLoop);
}

AudioClipPtr SoundRecipes::BackgroundMusic() {
    // Eight bars of 1.2 s at an easy 100 beats a minute: C, A minor, F, G, then A minor, F, C, G
    // back to the top. The bass holds each chord, the plucked arpeggio changes its figure from bar
    // to bar, and a tune in the second half answers the first, so the loop takes long to repeat.
    constexpr double BarSeconds = 1.2, Eighth = BarSeconds / 8, Beat = BarSeconds / 4;
    constexpr int Rest = 99;
    struct Bar {
        int Bass;
        int Tones[3]; // semitones from A4
        int Figure;   // which arpeggio figure
        int Tune[4];  // a note a beat, semitones from A4, or Rest
    };
    static constexpr Bar Bars[] = {
        {-21, {3, 7, 10}, 0, {Rest, Rest, Rest, Rest}},
        {-24, {0, 3, 7}, 1, {Rest, Rest, Rest, Rest}},
        {-28, {-4, 0, 3}, 2, {Rest, Rest, Rest, Rest}},
        {-26, {-2, 2, 5}, 3, {Rest, Rest, Rest, Rest}},
        {-24, {0, 3, 7}, 2, {7, 5, 3, 7}},
        {-28, {-4, 0, 3}, 0, {8, 7, 3, 0}},
        {-21, {3, 7, 10}, 1, {7, 10, 7, 3}},
        {-26, {-2, 2, 5}, 3, {5, 2, 5, Rest}},
    };
    // Each eighth's chord tone: 0 to 2 the chord, 3 its root an octave up.
    static constexpr int Figures[][8] = {{0, 1, 2, 1, 0, 1, 2, 1},
                                         {0, 2, 1, 3, 0, 2, 1, 3},
                                         {3, 2, 1, 0, 1, 2, 3, 2},
                                         {0, 1, 2, 3, 2, 1, 0, 1}};
    // The notes' frequencies, worked out once rather than for every sample: the music is the
    // first sound the game plays, so the sooner it is made the better.
    struct Tuned {
        double Bass, BassOctave, Tones[4], Tune[4];
        int Figure;
    };
    constexpr size_t BarCount = std::size(Bars);
    std::array<Tuned, BarCount> tuned{};
    for (size_t bar = 0; bar < BarCount; ++bar) {
        const Bar& b = Bars[bar];
        Tuned& t = tuned[bar];
        t = {Note(b.Bass), Note(b.Bass + 12), {}, {}, b.Figure};
        for (int i = 0; i < 3; ++i)
            t.Tones[i] = Note(b.Tones[i]);
        t.Tones[3] = 2 * t.Tones[0];
        for (int i = 0; i < 4; ++i)
            t.Tune[i] = b.Tune[i] == Rest ? 0 : Note(b.Tune[i]);
    }
    const double seconds = BarSeconds * BarCount;
    // Each voice runs its tone on an oscillator started with the note, and the pluck's decay as a
    // factor a sample: the clip is ten seconds long, so its samples cost a few operations each.
    struct Voices {
        Oscillator BassLow, BassHigh, Pluck, TuneLow, TuneHigh;
        double Decay = 0, Fade = 0;
        int Bar = -1, Eighth = -1, Beat = -1; // the notes sounding, counted from the start
    };
    return Shared("BackgroundMusic", [tuned, seconds] {
        return Render(
            "BackgroundMusic", {seconds, SoundMix::MusicLevel}, [tuned, v = Voices{}](double t) mutable {
                const auto bar = std::min(static_cast<size_t>(t / BarSeconds), tuned.size() - 1);
                const double local = t - static_cast<double>(bar) * BarSeconds;
                const Tuned& chord = tuned[bar];
                const int eighth = std::min(7, static_cast<int>(local / Eighth));
                const int beat = std::min(3, static_cast<int>(local / Beat));
                const int count = static_cast<int>(bar);
                if (count != v.Bar) {
                    v.Bar = count;
                    v.BassLow.Start(chord.Bass, local);
                    v.BassHigh.Start(chord.BassOctave, local);
                }
                const double plucked = local - eighth * Eighth, sung = local - beat * Beat;
                if (count * 8 + eighth != v.Eighth) {
                    v.Eighth = count * 8 + eighth;
                    v.Pluck.Start(chord.Tones[Figures[chord.Figure][eighth]], plucked);
                    v.Decay = std::exp(-5.0 * plucked / Eighth);
                    v.Fade = std::exp(-5.0 / (Eighth * Rate));
                }
                const double f = chord.Tune[beat];
                if (count * 4 + beat != v.Beat) {
                    v.Beat = count * 4 + beat;
                    v.TuneLow.Start(f, sung);
                    v.TuneHigh.Start(2 * f, sung);
                }
                double bass =
                    Envelope(local, BarSeconds, 0.02, 0.06) * (v.BassLow.Next() + 0.3 * v.BassHigh.Next());
                double pluck = v.Pluck.Next() * v.Decay * Envelope(plucked, Eighth, 0.005, 0.02);
                v.Decay *= v.Fade;
                double tune =
                    f > 0 ? Envelope(sung, Beat, 0.02, 0.08) * (v.TuneLow.Next() + 0.2 * v.TuneHigh.Next())
                          : 0.0;
                return 0.3 * bass + 0.25 * pluck + 0.2 * tune;
            });
    });
}

AudioClipPtr SoundRecipes::GateMotor() {
    // An electric gate drive: it spins up, hums with its gears for the second the door swings,
    // winds down, and the door's latch clunks home.
    return Shared("GateMotor", [] {
        return Render("GateMotor", {1.5, SoundMix::GateMotorLevel},
                      [gears = BandPass(1900, 2.0), whine = 0.0](double t) mutable {
                          double run = Envelope(t, 1.05, 0.08, 0.08);
                          double speed =
                              std::min(1.0, t / 0.2) * (t > 0.95 ? std::max(0.0, (1.05 - t) / 0.1) : 1);
                          whine += Tau * (260 + 240 * speed) / Rate;
                          double hum = 0.5 * Sine(100, t) + 0.25 * Sine(200, t) + 0.12 * SoftSquare(50, t);
                          double gearRattle = gears(Noise(t)) * (0.6 + 0.4 * Sine(24, t));
                          double motor =
                              run * (0.55 * hum + 0.3 * std::sin(whine) * speed + 0.6 * gearRattle);
                          return 0.45 * motor + Clunk(t, 1.02, 90);
                      });
    });
}

AudioClipPtr SoundRecipes::TyreSplash() {
    // A wheel cutting into water: a hiss of spray and a scatter of drops.
    return Shared("TyreSplash", [] {
        return Render("TyreSplash", {0.7, SoundMix::TyreSplashLevel},
                      [spray = BandPass(1300, 0.7), swash = OnePole(500)](double t) mutable {
                          double hiss = spray(Noise(t)) * Envelope(t, 0.7, 0.01, 0.1) * std::exp(-t * 6);
                          double body = swash.Low(Noise(t)) * std::exp(-t * 14);
                          return hiss + 1.5 * body + 0.25 * Droplets(t, 11, 14, 0.04, 0.6);
                      });
    });
}

AudioClipPtr SoundRecipes::WaterPlunge() {
    // A truck going into deep water: a heavy whoomp, the wash breaking over it, bubbles.
    return Shared("WaterPlunge", [] {
        return Render("WaterPlunge", {1.6, SoundMix::WaterPlungeLevel},
                      [deep = OnePole(350), wash = BandPass(1100, 0.6)](double t) mutable {
                          double whoomp =
                              (deep.Low(Noise(t)) * 3 + 0.5 * Sine(55 + 20 * std::exp(-t * 8), t)) *
                              std::exp(-t * 4.5) * std::min(1.0, t * 150);
                          double breaking = wash(Noise(t)) * Envelope(t, 1.6, 0.08, 0.3) * std::exp(-t * 1.8);
                          return whoomp + 0.9 * breaking + 0.3 * Droplets(t, 101, 30, 0.15, 1.45);
                      });
    });
}

AudioClipPtr SoundRecipes::RainLoop() {
    // Steady rain: a bright hiss over a soft roar, with drops ticking on the cab.
    return Shared("RainLoop", [] {
        return Render("RainLoop", {3.0, SoundMix::RainLevel, Seam::EqualPower, 0.4},
                      [hissLow = OnePole(1200), hissTop = OnePole(7000), roar = BandPass(500, 0.5),
                       ticks = OnePole(2500)](double t) mutable {
                          double hiss = hissTop.Low(hissLow.High(Noise(t)));
                          double swell = 1 + 0.15 * Sine(0.37, t) + 0.1 * Sine(1.1, t);
                          double drops = 0;
                          auto slot = static_cast<std::uint32_t>(t * 70); // 70 drops a second
                          double start = (slot + Hash(slot * 7 + 3)) / 70.0;
                          if (t >= start) drops = (0.3 + Hash(slot * 7 + 5)) * std::exp(-(t - start) * 900);
                          return swell * (hiss + 0.6 * roar(Noise(t + 7))) +
                                 2.5 * ticks.High(drops * Noise(t));
                      });
    });
}

AudioClipPtr SoundRecipes::Thunder() {
    // A near strike: a crack, then the roll of the thunder rumbling away in a few swells.
    return Shared("Thunder", [] {
        return Render(
            "Thunder", {3.6, SoundMix::ThunderLevel},
            [crackTone = OnePole(2500), rumble = OnePole(110), body = OnePole(350)](double t) mutable {
                double crack = crackTone.Low(Noise(t)) * std::exp(-t * 9) * std::min(1.0, t * 400);
                double swells = 0;
                const double at[] = {0.35, 1.0, 1.8, 2.7}, size[] = {1.0, 0.8, 0.55, 0.35};
                for (int i = 0; i < 4; ++i)
                    swells += size[i] * std::exp(-std::pow((t - at[i]) / 0.35, 2));
                double roll = (6 * rumble.Low(Noise(t)) + 2 * body.Low(Noise(t + 3))) * swells;
                return Envelope(t, 3.6, 0.01, 1.0) * (0.8 * crack + roll);
            });
    });
}

AudioClipPtr SoundRecipes::Landslide() {
    // Rocks coming down: a rumble of rubble and the knocks of the bigger stones.
    return Shared("Landslide", [] {
        return Render(
            "Landslide", {2.5, SoundMix::LandslideLevel}, [rubble = OnePole(220)](double t) mutable {
                double rumble = 4 * rubble.Low(Noise(t)) * Envelope(t, 2.5, 0.15, 1.2);
                double knocks = 0;
                for (std::uint32_t i = 0; i < 26; ++i) {
                    double start = 2.1 * std::pow(Hash(i * 5 + 1), 1.6); // thicker at first
                    double pitch = 70 + 180 * Hash(i * 5 + 2);
                    knocks += (0.3 + 0.7 * Hash(i * 5 + 3)) *
                              (Strike(t, start, pitch, 28) +
                               0.3 * Noise(t) * std::max(0.0, 1 - (t - start) * 60) * (t >= start ? 1 : 0));
                }
                return rumble + 0.5 * knocks;
            });
    });
}

} // namespace engine
