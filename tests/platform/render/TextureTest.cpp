// A picture's smaller sizes, made where it is decoded: each half the one before, each pixel the
// average of the block above it, down to 1x1 whatever the proportions.
#include "platform/picture/Texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Texture;

TEST(Texture, SmallerLevelsAverageEachBlockDownToOnePixel) {
    // 4x2: a left 2x2 block of 0 and 100, a right one of 200 and 250; alpha 255 throughout.
    std::vector<std::uint8_t> rgba;
    for (int v : {0, 100, 200, 250, 100, 0, 250, 200})
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                                 static_cast<std::uint8_t>(v), 255});
    Texture picture(4, 2, rgba);
    picture.MakeSmallerLevels();
    ASSERT_EQ(picture.SmallerLevels.size(), 2u) << "2x1, then 1x1";
    EXPECT_EQ(picture.SmallerLevels[0], (std::vector<std::uint8_t>{50, 50, 50, 255, 225, 225, 225, 255}));
    EXPECT_EQ(picture.SmallerLevels[1], (std::vector<std::uint8_t>{138, 138, 138, 255}));

    Texture strip(5, 1, std::vector<std::uint8_t>(5 * 4, 9));
    strip.MakeSmallerLevels();
    ASSERT_EQ(strip.SmallerLevels.size(), 2u) << "2x1, 1x1: an odd side rounds down";
    EXPECT_EQ(strip.SmallerLevels[0].size(), 2u * 4);
    EXPECT_EQ(strip.SmallerLevels[1], (std::vector<std::uint8_t>{9, 9, 9, 9}));
    strip.FreeCpuCopy();
    EXPECT_TRUE(strip.SmallerLevels.empty());
}

} // namespace
