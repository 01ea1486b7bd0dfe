// The page's drawing resolution: the device's pixel ratio under a cap, lowered while frames run
// long and raised while they have room, without swinging back to a scale that ran long.

#include "app/ResolutionScale.h"

#include <gtest/gtest.h>

namespace {

using app::ResolutionScale;

constexpr float Sixty = 1.0f / 60;
constexpr float Thirty = 1.0f / 30;

// Feeds frames of one interval; returns the scale after them.
float Feed(ResolutionScale& scale, float interval, int frames) {
    for (int i = 0; i < frames; ++i)
        scale.AddFrame(interval);
    return scale.Scale();
}

struct RatioCase {
    float Ratio, Start, Lowest;
};

TEST(ResolutionScale, StartsAtTheDevicesRatioUnderTheCapAndFallsNoLowerThanACssPixel) {
    const RatioCase cases[] = {{1, 1, 1}, {1.5f, 1.5f, 1},       {2.6f, 2, 1},
                               {3, 2, 1}, {0.75f, 0.75f, 0.75f}, {0, 1, 1}};
    for (const RatioCase& c : cases) {
        ResolutionScale scale;
        scale.SetDeviceRatio(c.Ratio);
        EXPECT_FLOAT_EQ(scale.Scale(), c.Start) << "ratio " << c.Ratio;
        EXPECT_FLOAT_EQ(Feed(scale, Sixty, 600), c.Start) << "ratio " << c.Ratio << " at 60 a second";
        EXPECT_FLOAT_EQ(Feed(scale, Thirty, 3000), c.Lowest) << "ratio " << c.Ratio << " at 30 a second";
    }
}

TEST(ResolutionScale, LowersAStepForEveryWindowOfLongFramesAndRisesOnlyAfterRoomLasts) {
    ResolutionScale scale;
    scale.SetDeviceRatio(2.6f);
    EXPECT_FLOAT_EQ(Feed(scale, Thirty, ResolutionScale::Window - 1), 2.0f)
        << "judged only on a whole window";
    EXPECT_FLOAT_EQ(Feed(scale, Thirty, 1), 2.0f * ResolutionScale::Step);
    EXPECT_FLOAT_EQ(Feed(scale, Thirty, ResolutionScale::Window),
                    2.0f * ResolutionScale::Step * ResolutionScale::Step);
    // Room at once: one quick window is not enough, the third raises it a step (below the scale
    // that ran long, which stays barred during the hold).
    EXPECT_FLOAT_EQ(Feed(scale, Sixty, ResolutionScale::Window * (ResolutionScale::RisesAfter - 1)), 1.28f);
    EXPECT_FLOAT_EQ(Feed(scale, Sixty, ResolutionScale::Window), 1.28f) << "1.6 ran long moments ago";
    // Once the hold has passed (twice the first: this was the second fall), room lifts it back to the cap.
    EXPECT_FLOAT_EQ(Feed(scale, Sixty, static_cast<int>(2 * ResolutionScale::HoldSeconds * 60) + 600), 2.0f);
}

TEST(ResolutionScale, AScaleThatRunsLongAgainIsTriedLessOften) {
    ResolutionScale scale;
    scale.SetDeviceRatio(2);
    float hold = ResolutionScale::HoldSeconds;
    for (int fall = 0; fall < 5; ++fall) {
        ASSERT_FLOAT_EQ(Feed(scale, Thirty, ResolutionScale::Window), 1.6f) << "fall " << fall;
        // Room for a little less than the hold: still barred; a little more: tried again.
        Feed(scale, Sixty, static_cast<int>(hold * 60) - 60);
        EXPECT_FLOAT_EQ(scale.Scale(), 1.6f) << "fall " << fall;
        EXPECT_FLOAT_EQ(Feed(scale, Sixty, 60 + ResolutionScale::Window * ResolutionScale::RisesAfter), 2.0f)
            << "fall " << fall;
        hold = std::min(hold * 2, ResolutionScale::MaxHoldSeconds);
    }
}

TEST(ResolutionScale, ALoneHitchOrAPauseChangesNothing) {
    ResolutionScale scale;
    scale.SetDeviceRatio(2);
    for (int window = 0; window < 20; ++window) {
        Feed(scale, Sixty, ResolutionScale::Window - 3);
        Feed(scale, 0.2f, 3); // a scene load's three long frames in each window
    }
    EXPECT_FLOAT_EQ(scale.Scale(), 2.0f);
    EXPECT_FALSE(scale.AddFrame(5.0f)) << "a hidden page's gap";
    EXPECT_FALSE(scale.AddFrame(-1.0f));
    EXPECT_FLOAT_EQ(Feed(scale, Sixty, 300), 2.0f);
}

TEST(ResolutionScale, AStallEveryFewFramesCountsAsFramesRunningLong) {
    ResolutionScale scale;
    scale.SetDeviceRatio(2);
    // Quick frames while the graphics queue fills, then a wait for it: a fifth of the frames.
    for (int frame = 0; frame < ResolutionScale::Window; ++frame)
        scale.AddFrame(frame % 5 == 4 ? 0.2f : 0.005f);
    EXPECT_FLOAT_EQ(scale.Scale(), 1.6f);
}

TEST(ResolutionScale, AnotherRatioStartsTheRuleAgain) {
    ResolutionScale scale;
    scale.SetDeviceRatio(2);
    Feed(scale, Thirty, 300);
    ASSERT_LT(scale.Scale(), 2.0f);
    scale.SetDeviceRatio(2); // told again each frame: no change
    EXPECT_LT(scale.Scale(), 2.0f);
    scale.SetDeviceRatio(1.5f);
    EXPECT_FLOAT_EQ(scale.Scale(), 1.5f);
    EXPECT_FLOAT_EQ(Feed(scale, Sixty, 300), 1.5f) << "nothing barred from before";
}

} // namespace
