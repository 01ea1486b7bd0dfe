/*
 * Checks the textures that are made in code and looked up by name. Names supplies the full list
 * for the checks on size, repeatability and alpha, while named pairs and the two terrain layer
 * sets are compared by brightness through MeanLight. Unknown names give null and a warning.
 */
#include "platform/render/TextureRecipes.h"
#include "WarningCapture.h"

#include <gtest/gtest.h>

using engine::TextureRecipes;

namespace {

// Averages red, green and blue over the picture as a number from 0 to 1, skipping alpha: one white
// pixel gives 765 / (1 * 3 * 255) = 1. The picture must have pixels, or the division is zero by
// zero.
float MeanLight(const engine::Texture& t) {
    double sum = 0;
    for (size_t i = 0; i < t.Pixels.size(); i += 4)
        sum += t.Pixels[i] + t.Pixels[i + 1] + t.Pixels[i + 2];
    return static_cast<float>(sum / (static_cast<double>(t.Pixels.size()) / 4 * 3 * 255));
}

TEST(TextureRecipesTest, EveryRecipeMakesTheSameWholeOpaquePictureEachTime) {
    for (const std::string& name : TextureRecipes::Names()) {
        auto first = TextureRecipes::Make(name), second = TextureRecipes::Make(name);
        ASSERT_TRUE(first) << name;
        EXPECT_EQ(first->Pixels.size(), static_cast<size_t>(first->Width * first->Height * 4)) << name;
        EXPECT_EQ(first->Pixels, second->Pixels) << name;
        // Alpha is the fourth byte of each pixel, so the walk starts at 3.
        for (size_t i = 3; i < first->Pixels.size(); i += 4)
            ASSERT_EQ(first->Pixels[i], 255) << name;
    }
}

TEST(TextureRecipesTest, SnowCoveredSurfacesAreClearlyLighterThanPlainOnes) {
    const std::pair<const char*, const char*> pairs[] = {
        {"Rock", "RockSnow"}, {"Road", "RoadSnow"}, {"RoadSide", "RoadSideSnow"}, {"Grass", "Snow"}};
    // The margin is a fifth of the whole range from black to white, so a snowy version that is
    // only a little lighter fails.
    for (auto [plain, snow] : pairs)
        EXPECT_GT(MeanLight(*TextureRecipes::Make(snow)), MeanLight(*TextureRecipes::Make(plain)) + 0.2f)
            << snow;
    auto green = TextureRecipes::GreenLayers(), white = TextureRecipes::SnowLayers();
    ASSERT_EQ(green.size(), 3u);
    ASSERT_EQ(white.size(), 3u);
    EXPECT_GT(MeanLight(*white[0].Diffuse), MeanLight(*green[0].Diffuse) + 0.3f);
}

TEST(TextureRecipesTest, AnUnknownNameWarnsAndGivesNothing) {
    testsupport::WarningCapture warnings;
    EXPECT_EQ(TextureRecipes::Make("Lava"), nullptr);
    EXPECT_TRUE(warnings.Saw("'Lava'"));
}

} // namespace
