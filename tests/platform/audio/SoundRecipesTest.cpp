#include "platform/audio/SoundRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

using engine::SoundRecipes;

namespace {

struct Recipe {
    engine::AudioClipPtr (*Make)();
    const char* Name;
    bool Loops;
};

const Recipe Recipes[] = {
    {SoundRecipes::ButtonClick, "ButtonClick", false},
    {SoundRecipes::CouplingClunk, "CouplingClunk", false},
    {SoundRecipes::Success, "Success", false},
    {SoundRecipes::Failure, "Failure", false},
    {SoundRecipes::ReversingBeep, "ReversingBeep", true},
    {SoundRecipes::Horn, "Horn", false},
    {SoundRecipes::EngineLoop, "EngineLoop", true},
    {SoundRecipes::BackgroundMusic, "BackgroundMusic", true},
};

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(SoundRecipes, EveryClipIsShortAudibleAndUnclipped) {
    std::set<std::string> names;
    for (const Recipe& recipe : Recipes) {
        engine::AudioClipPtr clip = recipe.Make();
        names.insert(clip->Name());
        EXPECT_EQ(clip->Name(), recipe.Name);
        EXPECT_EQ(clip->SampleRate(), SoundRecipes::SampleRate);
        EXPECT_GT(clip->Length(), 0.02f) << recipe.Name;
        EXPECT_LE(clip->Length(), 5.0f) << recipe.Name;
        EXPECT_EQ(clip->Samples().size(), clip->SampleCount()) << recipe.Name;
        int peak = Peak(clip->Samples());
        EXPECT_GT(peak, 3000) << recipe.Name << " is nearly silent";
        EXPECT_LT(peak, 32767) << recipe.Name << " clips";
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

TEST(AudioClip, ARecipeIsMadeOffTheCallersThreadAndWaitedForWhenRead) {
    std::thread::id maker;
    engine::AudioClip clip("tone", 1000, 3, [&maker] {
        maker = std::this_thread::get_id();
        return std::vector<std::int16_t>{1, 2, 3};
    });
    EXPECT_FLOAT_EQ(clip.Length(), 0.003f) << "known before the samples are made";
    EXPECT_EQ(clip.Samples(), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_TRUE(clip.IsReady());
    EXPECT_NE(maker, std::this_thread::get_id());
}

} // namespace
