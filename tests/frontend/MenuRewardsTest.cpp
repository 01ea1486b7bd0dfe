// The menu's coin rewards: the free-coins overlay and the counted-down rewarded-interstitial
// offer that greets a player coming home from a level.

#include "MenuHarness.h"

#include <string>
#include <vector>

using testsupport::HarnessOptions;
using testsupport::MenuHarness;

namespace {

HarnessOptions WithFill(bool rewarded, bool rewardedInterstitial) {
    HarnessOptions options = MenuHarness::Options();
    // A rate of 1 always fills and 0 never does, so each outcome is certain. The two kinds of ad
    // are set separately, so one can fail while the other works.
    options.AdNetwork->Settings.Rewarded.FillRate = rewarded ? 1.0f : 0.0f;
    options.AdNetwork->Settings.RewardedInterstitial.FillRate = rewardedInterstitial ? 1.0f : 0.0f;
    return options;
}

// Loads the menu again as a level's home button would, which starts the offer.
void ComeHome(MenuHarness& game) {
    // The flag has to be set before the load, because the menu decides while opening whether to
    // make the offer.
    game.Manager().IsHomeButtonClicked = true;
    game.World().LoadScene("MainMenu");
    game.AdvanceFrames(1);
}

TEST(MenuRewards, FreeCoinsPayFiveHundredOnlyWhenAVideoFills) {
    for (bool fills : {true, false}) {
        SCOPED_TRACE(fills ? "with fill" : "without fill");
        MenuHarness game(WithFill(fills, true));
        game.PressAndSettle("FreeCoinsButton");
        EXPECT_TRUE(game.IsOpen("FreeCoinsPanel"));
        game.Press("FreeCoinsYesButton");
        game.AdvanceSeconds(0.5f);
        EXPECT_TRUE(game.IsOpen(fills ? "CoinsMsg" : "NoAdAvailableMsg"));
        // The reward is 500 on top of the 100 starting coins. Both the displayed text and the
        // stored value are checked, since either could be updated without the other.
        EXPECT_EQ(game.TextOf("TotalCoins"), fills ? "600" : "100");
        EXPECT_EQ(game.Prefs().GetInt("Currency", -1), fills ? 600 : 100);
        game.Settle();
        EXPECT_EQ(game.IsShut("FreeCoinsPanel"), fills) << "without a reward the overlay stays open";
        game.AdvanceSeconds(1.0f);
        EXPECT_FALSE(game.IsActive("NotificationsPanel")) << "gone after two seconds";
    }
}

TEST(MenuRewards, FreeCoinsNoClosesTheOverlay) {
    MenuHarness game;
    game.PressAndSettle("FreeCoinsButton");
    game.PressAndSettle("FreeCoinsNoButton");
    EXPECT_TRUE(game.IsShut("FreeCoinsPanel"));
    // Declining must not request the video, so nothing is opened even though ads can fill.
    EXPECT_EQ(game.AdNetwork().OpenedCount(engine::AdKind::Rewarded), 0);
}

TEST(MenuRewards, TheOfferCountsDownFiveSecondsThenPlaysTheAd) {
    MenuHarness game;
    ComeHome(game);
    std::vector<std::string> labels{game.TextOf("RewardedInterTimerText")};
    double start = game.World().Time.Now;
    // The loop ends when the ad opens, not at a certain label, so the list holds every text shown
    // up to that frame. The eight-second limit ends it if no ad opens.
    while (game.AdNetwork().OpenedCount(engine::AdKind::RewardedInterstitial) == 0 &&
           game.World().Time.Now - start < 8) {
        game.AdvanceFrames(1);
        std::string label = game.TextOf("RewardedInterTimerText");
        if (label != labels.back()) labels.push_back(label);
    }
    // There is no label for zero: the ad opens when the last second runs out, five seconds after
    // the offer began.
    EXPECT_EQ(labels, (std::vector<std::string>{"VIDEO STARTS IN5", "VIDEO STARTS IN4", "VIDEO STARTS IN3",
                                                "VIDEO STARTS IN2", "VIDEO STARTS IN1"}));
    EXPECT_NEAR(game.World().Time.Now - start, 5.0, 0.1);
    game.AdvanceSeconds(0.5f);
    EXPECT_EQ(game.Prefs().GetInt("Currency", -1), 600);
    EXPECT_TRUE(game.IsOpen("CoinsMsg"));
    game.Settle();
    EXPECT_TRUE(game.IsShut("RewardedInterPanel"));
}

TEST(MenuRewards, SkippingTheOfferShrinksItAtOnceAndPaysNothing) {
    MenuHarness game;
    ComeHome(game);
    game.AdvanceSeconds(2.0f);
    game.Press("SkipRewardedInterButton");
    game.Settle();
    EXPECT_TRUE(game.IsShut("RewardedInterPanel"));
    // Two seconds before the skip and more than five after it go past the countdown's end. A
    // countdown that kept running behind the closed panel would have opened the ad by now.
    game.AdvanceSeconds(5.0f);
    EXPECT_EQ(game.AdNetwork().OpenedCount(engine::AdKind::RewardedInterstitial), 0);
    EXPECT_EQ(game.Prefs().GetInt("Currency", -1), 100);
    EXPECT_TRUE(game.IsShut("RewardedInterPanel"));
}

TEST(MenuRewards, AnOfferWithNoAdReadyEndsInTheNoAdNotification) {
    // Ordinary rewarded videos do fill here, so the result also shows that the offer does not fall
    // back on one of them.
    MenuHarness game(WithFill(true, false));
    ComeHome(game);
    // The countdown takes five seconds and the extra 0.3 s lets the notification grow to full
    // size.
    game.AdvanceSeconds(5.3f);
    EXPECT_TRUE(game.IsOpen("NoAdAvailableMsg"));
    game.Settle();
    EXPECT_TRUE(game.IsShut("RewardedInterPanel"));
    EXPECT_EQ(game.Prefs().GetInt("Currency", -1), 100);
}

} // namespace
