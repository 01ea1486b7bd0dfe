/*
 * Checks the generated sound clips, the loudness measure and the way a clip gets its samples. A
 * table of recipes drives two tests, which make each clip and hold its name, length, level, peak
 * and ends against its row. The music loop, the sharing of a clip between callers and the measure
 * itself have tests of their own. Samples are made on another thread and reading them waits for
 * that, so the tests can use a clip as soon as they have it.
 */
#include "platform/audio/SoundRecipes.h"
#include "platform/audio/SoundLevel.h"
#include "platform/audio/SoundMix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

using engine::SoundRecipes;

namespace {

using engine::SoundMix;

struct Recipe {
    engine::AudioClipPtr (*Make)();
    const char* Name;
    // Picks the check on the clip's end: a loop is judged by the step from its last sample to its
    // first, a one-shot by its last sample alone.
    bool Loops;
    double LevelDb;          // where the mix puts it
    double MaxSeconds = 5.0; // the clips are short; the music loop is long enough not to be heard repeating
};

// Both table tests walk these rows, so a recipe without a row gets no level, peak or seam check
// from them.
const Recipe Recipes[] = {
    {SoundRecipes::ButtonClick, "ButtonClick", false, SoundMix::ButtonClickLevel},
    {SoundRecipes::CouplingClunk, "CouplingClunk", false, SoundMix::CouplingClunkLevel},
    {SoundRecipes::ReadyChime, "ReadyChime", false, SoundMix::ReadyChimeLevel},
    {SoundRecipes::Success, "Success", false, SoundMix::SuccessLevel},
    {SoundRecipes::Failure, "Failure", false, SoundMix::FailureLevel},
    {SoundRecipes::ReversingBeep, "ReversingBeep", true, SoundMix::ReversingBeepLevel},
    {SoundRecipes::Horn, "Horn", false, SoundMix::HornLevel},
    {SoundRecipes::EngineLoop, "EngineLoop", true, SoundMix::EngineLevel},
    {SoundRecipes::BackgroundMusic, "BackgroundMusic", true, SoundMix::MusicLevel, 10.0},
    {SoundRecipes::GateMotor, "GateMotor", false, SoundMix::GateMotorLevel},
    {SoundRecipes::TyreSplash, "TyreSplash", false, SoundMix::TyreSplashLevel},
    {SoundRecipes::WaterPlunge, "WaterPlunge", false, SoundMix::WaterPlungeLevel},
    {SoundRecipes::RainLoop, "RainLoop", true, SoundMix::RainLevel},
    {SoundRecipes::Thunder, "Thunder", false, SoundMix::ThunderLevel},
    {SoundRecipes::Landslide, "Landslide", false, SoundMix::LandslideLevel},
};

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    // Widened to int before abs, since the magnitude of -32768 does not fit in 16 bits. No samples
    // give a peak of 0.
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(SoundRecipes, EveryClipIsShortAudibleAtItsMixLevelAndLeavesHeadroom) {
    std::set<std::string> names;
    for (const Recipe& recipe : Recipes) {
        engine::AudioClipPtr clip = recipe.Make();
        names.insert(clip->Name());
        EXPECT_EQ(clip->Name(), recipe.Name);
        EXPECT_EQ(clip->SampleRate(), SoundRecipes::SampleRate);
        EXPECT_GT(clip->Length(), 0.02f) << recipe.Name;
        EXPECT_LE(clip->Length(), recipe.MaxSeconds) << recipe.Name;
        EXPECT_EQ(clip->Samples().size(), clip->SampleCount()) << recipe.Name;
        double level = engine::SoundLevel::Decibels(
            engine::SoundLevel::Loudest(std::span(clip->Samples()), clip->SampleRate()));
        // Half a decibel is about 6 % in amplitude (10^(0.5/20) = 1.059), so a louder recipe needs
        // its SoundMix level changed with it.
        EXPECT_NEAR(level, recipe.LevelDb, 0.5) << recipe.Name << " off its place in the mix";
        // A short spike can pass the RMS check above and still peak too high, so the peak has its
        // own limit, about 70 % of full scale.
        int peak = Peak(clip->Samples());
        EXPECT_LT(peak, 23000) << recipe.Name << " peaks leave no room for the sounds beside it";
    }
    EXPECT_EQ(names.size(), std::size(Recipes));
}

TEST(SoundRecipes, LoopsJoinWithoutAClickAndOneShotsFadeOut) {
    for (const Recipe& recipe : Recipes) {
        engine::AudioClipPtr clip = recipe.Make();
        const auto& samples = clip->Samples();
        int seam = std::abs(samples.back() - samples.front());
        if (recipe.Loops)
            EXPECT_LT(seam, 1200) << recipe.Name << " jumps at its seam";
        else
            EXPECT_LT(std::abs(static_cast<int>(samples.back())), 1200) << recipe.Name << " ends abruptly";
    }
}

// The music loop: long enough that a player does not hear it come round every few seconds, its
// second half no repeat of its first, and still small: its samples and the mixer's copy of them
// take at most half a megabyte more than a loop of 4 s.
TEST(SoundRecipes, TheMusicLoopIsLongVariedAndSmall) {
    engine::AudioClipPtr music = SoundRecipes::BackgroundMusic();
    const auto& samples = music->Samples();
    EXPECT_GE(music->Length(), 9.0f);
    const double bytes = static_cast<double>(samples.size()) * sizeof(std::int16_t);
    const double fourSeconds = 4.0 * SoundRecipes::SampleRate * sizeof(std::int16_t);
    // A loop of 9 s has 5 s more than the 4 s one, which is 20 bytes per Hz of sample rate over
    // both copies, so the limit holds up to about 26200 Hz.
    EXPECT_LE(2 * (bytes - fourSeconds), 512 * 1024) << "the clip and the mixer's copy, over a 4 s loop";
    // How alike the two halves are: 1 for the same sound twice.
    const size_t half = samples.size() / 2;
    // Dividing by both halves' energy takes loudness out of the comparison. A silent half would
    // give 0/0, and NaN fails the check below.
    double both = 0, first = 0, second = 0;
    for (size_t i = 0; i < half; ++i) {
        double a = samples[i], b = samples[half + i];
        both += a * b, first += a * a, second += b * b;
    }
    EXPECT_LT(both / std::sqrt(first * second), 0.5) << "the second half plays the first again";
}

TEST(SoundRecipes, AClipIsSharedWhileHeldAndMadeAnewAfter) {
    engine::AudioClipPtr first = SoundRecipes::EngineLoop();
    EXPECT_EQ(SoundRecipes::EngineLoop(), first) << "every truck plays the one loop";
    EXPECT_NE(SoundRecipes::Horn(), first);
    // A weak pointer does not count as an owner, so after the reset it shows whether anything else
    // still holds the clip.
    std::weak_ptr<const engine::AudioClip> watch = first;
    first.reset();
    EXPECT_TRUE(watch.expired()) << "the recipes keep no clip alive themselves";
    EXPECT_EQ(SoundRecipes::EngineLoop()->Name(), "EngineLoop") << "made anew when asked again";
}

// The level measure: a window's RMS, so a tone's level does not depend on its silences.
TEST(SoundLevel, MeasuresTheLoudestWindow) {
    const int rate = 1000;
    // Over all 2000 samples the RMS would be only 0.25; a window wholly inside the tone gives the
    // expected 0.5.
    std::vector<double> tone(2000, 0.0);
    for (size_t i = 500; i < 1000; ++i)
        tone[i] = (i % 2 ? 0.5 : -0.5); // a square of amplitude 0.5 for half a second
    EXPECT_NEAR(engine::SoundLevel::Loudest(tone, rate), 0.5, 1e-9);
    EXPECT_NEAR(engine::SoundLevel::Decibels(0.5), -6.02, 0.01);
    // Zero has no finite logarithm, so silence is pinned to a floor of -120.
    EXPECT_EQ(engine::SoundLevel::Decibels(0), -120);
    EXPECT_EQ(engine::SoundLevel::Loudest(std::vector<double>{}, rate), 0);
    EXPECT_NEAR(engine::SoundLevel::FromDecibels(-20), 0.1, 1e-9);
}

TEST(AudioClip, ARecipeIsMadeOffTheCallersThreadAndWaitedForWhenRead) {
    std::thread::id maker;
    engine::AudioClip clip("tone", 1000, 3, [&maker] {
        maker = std::this_thread::get_id();
        return std::vector<std::int16_t>{1, 2, 3};
    });
    EXPECT_FLOAT_EQ(clip.Length(), 0.003f) << "known before the samples are made";
    // Reading the samples waits for the maker thread, so this must come before maker is read
    // below. It also proves that the function ran, as an unset id would differ from this thread's
    // too.
    EXPECT_EQ(clip.Samples(), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_TRUE(clip.IsReady());
    EXPECT_NE(maker, std::this_thread::get_id());
}

} // namespace
