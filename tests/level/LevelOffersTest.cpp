// The level's offers of rewarded ads: the time-up notice and its decline, extra time, skipping
// a level, the times-up panel's skip button, the reward multiplier paid once.

#include "LevelFixture.h"

#include "ads/AdsManager.h"
#include "platform/ads/ScriptedAdNetwork.h"

#include <functional>
#include <set>

namespace {

using testsupport::LevelChoice;

// The tests start either from a countdown that has just run out or from a finished level, and
// judge an offer by the ads opened, the coins and the panels left on screen.
class LevelOffersTest : public testsupport::LevelFixture {
protected:
    // Brings the level to the time-up notice. The ASSERT at its end leaves just this helper, so
    // after a failure the calling test still runs on. A store passed in lets a test set saved
    // values before the game starts.
    void TimeUp(LevelChoice choice = {}, std::shared_ptr<engine::MemoryPreferenceStore> store = nullptr) {
        Play(choice, std::move(store));
        IntoTheTruck();
        LoadCargo();
        // Zero makes the notice open almost at once instead of after the level's full time.
        Ui().LevelTime = 0;
        Ui().StartTimer();
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("ExtraSecondsPopup"); }, 2));
    }
    std::string Notice() { return Game->TextOf("RewardedInterTimerText"); }
    // The count is a running total, so tests take it before an action and compare afterwards.
    int Opened(engine::AdKind kind) { return Game->AdNetwork().OpenedCount(kind); }
    bool Shown(const char* panel, float seconds = 3) {
        return Game->AdvanceUntil([this, panel] { return Game->IsActive(panel); }, seconds);
    }
    // Completes the level and waits for the complete screen.
    void Complete(int level) {
        Play({.Level = level});
        IntoTheTruck();
        // The reward depends on the cargo, so it is loaded before completing to give the payment
        // tests an amount to follow.
        LoadCargo();
        Ui().ShowLevelComplete();
        ASSERT_TRUE(Shown("LevelCompleteCanvas"));
    }
};

TEST_F(LevelOffersTest, TheTimeUpNoticeCountsDownOnRealTimeThenOffersTheVideo) {
    TimeUp();
    // The level is stopped while the notice counts, so the notice needs a clock of its own that
    // ignores the time scale.
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(Notice(), "Video Starts in 05");
    // Four of the five seconds are gone, which leaves "01" on the label.
    Game->AdvanceSeconds(4.0f);
    EXPECT_EQ(Notice(), "Video Starts in 01");
    const int before = Opened(engine::AdKind::RewardedInterstitial);
    // Brings the total to 5.1 s, just past the end of the notice, where the video opens without a
    // press.
    Game->AdvanceSeconds(1.1f);
    EXPECT_EQ(Opened(engine::AdKind::RewardedInterstitial), before + 1);
    EXPECT_EQ(game::AdsManager::Instance().RewardedAdFor, "ExtraTime");
    EXPECT_FALSE(Game->IsActive("ExtraSecondsPopup"));
}

TEST_F(LevelOffersTest, TheRewardedTimeUpVideoGivesThirtySeconds) {
    TimeUp();
    // Covers the five seconds of the notice and leaves half a second for the video to open and
    // pay.
    Game->AdvanceSeconds(5.5f); // the stand-in network's video pays at once
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(Manager().IsGameEnded);
    // One tick passes, and the first tick shows the value it started from, so the label reads the
    // full 30.
    Game->AdvanceSeconds(1.01f);
    EXPECT_EQ(Game->TextOf("TimeLeftText"), "00:30");
}

TEST_F(LevelOffersTest, DecliningTheNoticeShowsTheTimesUpPanelAndNoVideoFollows) {
    TimeUp();
    const int videos = Opened(engine::AdKind::RewardedInterstitial);
    ASSERT_TRUE(Game->Press("NoThanksButton"));
    EXPECT_TRUE(Manager().IsGameEnded);
    ASSERT_TRUE(Shown("TimesUpPanel"));
    EXPECT_TRUE(LevelBannerShown());
    // Longer than the five-second notice: if declining left its countdown running, a video would
    // open within this time.
    Game->AdvanceSeconds(8);
    EXPECT_EQ(Opened(engine::AdKind::RewardedInterstitial), videos);
    EXPECT_TRUE(Game->IsActive("TimesUpPanel"));
}

// No video to show at the end of the notice (or one closed before it paid): rather than a
// frozen level with no panel, the player gets the times-up panel, as after declining.
TEST_F(LevelOffersTest, ATimeUpVideoThatNeverPaysLeadsToTheTimesUpPanel) {
    // Both ways of getting no reward must end on the same panel; they differ in whether the no-ad
    // message appears.
    for (bool noFill : {true, false}) {
        SCOPED_TRACE(noFill ? "no video" : "closed early");
        TimeUp();
        if (noFill) {
            // A fill rate of 0 stops new ads from arriving, and the reset below drops the one that
            // may already be held. Either step alone could still leave a video to show.
            Game->AdNetwork().Settings.RewardedInterstitial.FillRate = 0;
            game::AdsManager::Instance().rewardedInterstitialAd_Admob.reset();
        } else {
            Game->AdNetwork().Settings.PlayerClosesEarly = true;
        }
        // Eight seconds cover the five of the notice, with room for the video to fail or close.
        ASSERT_TRUE(Shown("TimesUpPanel", 8));
        EXPECT_TRUE(Manager().IsGameEnded);
        EXPECT_EQ(TimeScale(), 0);
        EXPECT_EQ(noFill, Game->IsActive("NoAdOnDrivingCanvas")) << "the no-ad message only without a video";
    }
}

TEST_F(LevelOffersTest, ExtraTimeFromTheTimesUpPanelResumesWithThirtySecondsAndTheLevelCanStillEnd) {
    TimeUp();
    ASSERT_TRUE(Game->Press("NoThanksButton"));
    ASSERT_TRUE(Shown("TimesUpPanel"));
    ASSERT_TRUE(Game->Press("ExtraTimeButton"));
    ASSERT_TRUE(Game->IsActive("ExtraTimePanel"));
    // Refusing closes just the question and leaves the times-up panel in place, so the offer can
    // be opened a second time below.
    ASSERT_TRUE(Game->Press("ExtraTimePanelNoButton"));
    EXPECT_FALSE(Game->IsActive("ExtraTimePanel"));
    ASSERT_TRUE(Game->Press("ExtraTimeButton"));
    ASSERT_TRUE(Game->Press("ExtraTimePanelYesButton"));
    // The time scale going back to 1 is taken as the sign that the reward has arrived and play has
    // resumed.
    ASSERT_TRUE(Game->AdvanceUntil([this] { return TimeScale() == 1; }, 3));
    EXPECT_FALSE(Game->IsActive("TimesUpPanel"));
    EXPECT_FALSE(Game->IsActive("ExtraTimePanel"));
    EXPECT_EQ(Ui().LevelTime, 30);
    EXPECT_FALSE(Manager().IsGameEnded);
    EXPECT_FALSE(LevelBannerShown());
    // An ended level ignores further outcomes, so this completion can count only because the extra
    // time cleared the ended flag.
    Ui().ShowLevelComplete();
    EXPECT_TRUE(Manager().IsGameEnded) << "the resumed level still completes";
}

TEST_F(LevelOffersTest, ExtraTimeReplacesWhateverTimeWasLeft) {
    Play({});
    IntoTheTruck();
    LoadCargo();
    // With 170 seconds left, the reward must give 30 and not 200: it sets the time and does not
    // add to it.
    Ui().LevelTime = 170;
    Ui().GiveExtraTimeReward();
    EXPECT_EQ(Ui().LevelTime, 30);
    Game->AdvanceSeconds(1.01f);
    EXPECT_EQ(Game->TextOf("TimeLeftText"), "00:30");
}

TEST_F(LevelOffersTest, TheTimesUpSkipButtonIsOnlyForALevelNotYetPassed) {
    // Runs the same path with the saved flag at 0 and at 1, so the flag is the one difference
    // behind the button's state.
    for (int passed : {0, 1}) {
        SCOPED_TRACE(passed);
        auto store = std::make_shared<engine::MemoryPreferenceStore>();
        store->SetInt("Level1IsPassed", passed);
        TimeUp({}, store);
        ASSERT_TRUE(Game->Press("NoThanksButton"));
        ASSERT_TRUE(Shown("TimesUpPanel"));
        EXPECT_EQ(Game->IsInteractable("SkipLevelButtonOnTimeup"), passed == 0);
    }
}

// The failure panel's skip button follows the same rule.
TEST_F(LevelOffersTest, TheFailureSkipButtonFollowsThePassedFlagToo) {
    for (int passed : {0, 1}) {
        SCOPED_TRACE(passed);
        auto store = std::make_shared<engine::MemoryPreferenceStore>();
        store->SetInt("Level1IsPassed", passed);
        Play({}, store);
        // Failing needs neither the truck nor a cargo, so the test goes straight from loading the
        // level to the panel.
        Ui().LevelFail();
        ASSERT_TRUE(Shown("LevelFailPanel"));
        EXPECT_EQ(Game->IsInteractable("SkipLevelButtonOnLevelFailed"), passed == 0);
    }
}

TEST_F(LevelOffersTest, WithAdsRemovedTheTimesUpPanelOpensAtOnceWithoutABanner) {
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    // The setting is stored as the text "Yes", not as a number, and is in place before the game
    // starts.
    store->SetString("IsAdRemoved", "Yes");
    TimeUp({}, store);
    const int interstitials = Opened(engine::AdKind::Interstitial);
    ASSERT_TRUE(Game->Press("NoThanksButton"));
    // Checked directly after the press with no time advanced: with no ad to wait for, the panel
    // must open within the press itself.
    EXPECT_TRUE(Game->IsActive("TimesUpPanel"));
    EXPECT_EQ(Opened(engine::AdKind::Interstitial), interstitials);
    EXPECT_FALSE(LevelBannerShown());
}

// A level to skip, the scene expected afterwards and the id, counted from 1, of the level then
// selected.
struct SkipCase {
    int Level;
    const char* Scene;
    int Selected;
};

class SkipLevel : public LevelOffersTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipLevel, UnlocksTheNextLevelAndLoadsItOrTheMenuAfterTheLast) {
    const SkipCase& c = GetParam();
    Play({.Level = c.Level});
    const int coins = Manager().Currency;
    Ui().LevelFail();
    ASSERT_TRUE(Shown("LevelFailPanel"));
    ASSERT_TRUE(Game->Press("SkipLevelButtonOnLevelFailed"));
    ASSERT_TRUE(Game->Press("SkipLevelPanelYesButton"));
    // For level 6 the scene name does not tell which level is loaded, so the wait also asks for
    // index 7 - 1 = 6. For level 15 the menu's name is enough, and no level manager is consulted.
    ASSERT_TRUE(Game->AdvanceUntil(
        [this, &c] {
            return Game->World().ActiveSceneName() == c.Scene &&
                   (c.Level == 15 ||
                    (game::LevelManager::Instance && Level().SelectedLevel == c.Selected - 1));
        },
        5));
    EXPECT_EQ(Manager().SelectedHillLevel->Id, c.Selected);
    EXPECT_EQ(Manager().Currency, coins) << "a skip pays nothing";
    // Skipping marks the level as passed although it was failed, and so affects whether its skip
    // buttons can be pressed later.
    EXPECT_EQ(Game->Prefs().GetInt("Level" + std::to_string(c.Level) + "IsPassed"), 1);
    if (c.Level < 15) {
        // The skipped level's id is the index of the next one, so 6 reads level 7; after level 15
        // there is nothing to unlock.
        EXPECT_FALSE(Manager().HillLevelsDataList[static_cast<size_t>(c.Level)]->IsLocked);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SkipLevel,
                         ::testing::Values(SkipCase{6, "GamePlay", 7}, SkipCase{15, "MainMenu", 15}));

TEST_F(LevelOffersTest, TheMultiplierLabelShowsTwoToFiveAndStopsWhenPressed) {
    // Level 2 gets the offer straight away, whereas level 1 would show the feedback panel first.
    Complete(2);
    ASSERT_TRUE(Game->IsActive("DoubleRewardPanel"));
    std::set<std::string> seen;
    // Takes a sample every second for twelve seconds. The set keeps just the distinct labels, so
    // two or more entries prove that the label moved.
    for (int i = 0; i < 12; ++i) {
        seen.insert(Game->TextOf("WatchAdText"));
        Game->AdvanceSeconds(1);
    }
    for (const std::string& label : seen)
        EXPECT_TRUE(label == "2X" || label == "3X" || label == "4X" || label == "5X") << label;
    EXPECT_GT(seen.size(), 1u) << "the label changes from cycle to cycle";
}

// The level reward R was paid at completion. Closing the offer pays R on top, once: after the
// rate button opened the offer and its close paid, the feedback panel (still open) reopens the
// offer with its own close, and closing that again pays nothing more; nor does the ad button.
TEST_F(LevelOffersTest, TheCompleteScreensRewardIsPaidOncePerLevel) {
    Complete(1); // the feedback panel first
    // Kept as the unit for the sums below: completion has already paid it once, and the offer may
    // add it one more time.
    const int reward = Ui().LevelReward;
    ASSERT_GT(reward, 0);
    const int afterCompletion = Manager().Currency;
    ASSERT_TRUE(Game->Press("RateUsButton"));
    EXPECT_EQ(Game->AppServices().OpenedUrls().back(), "market://details?id=com.example.cargotruck");
    ASSERT_TRUE(Game->IsActive("DoubleRewardPanel"));
    ASSERT_TRUE(Game->Press("CloseDoubleRewardButton"));
    EXPECT_EQ(Manager().Currency, afterCompletion + reward);
    ASSERT_TRUE(Game->IsActive("FeedbackPanel")) << "the rate button leaves the feedback panel open";
    ASSERT_TRUE(Game->Press("CloseFeedbackButton"));
    ASSERT_TRUE(Game->IsActive("DoubleRewardPanel"));
    ASSERT_TRUE(Game->Press("CloseDoubleRewardButton"));
    EXPECT_EQ(Manager().Currency, afterCompletion + reward) << "not paid twice";
    // The offer is closed by now, so it is switched on by hand to make its ad button pressable
    // after the reward has been taken.
    Game->Find("LevelCompleteCanvas")
        ->GetTransform()
        .Find("DoubleRewardPanel")
        ->GetGameObject()
        .SetActive(true);
    // Counted before the press, so a video opened by the button would show as a difference.
    const int videos = Opened(engine::AdKind::Rewarded);
    ASSERT_TRUE(Game->Press("WatchAdText"));
    Game->AdvanceSeconds(1);
    EXPECT_EQ(Opened(engine::AdKind::Rewarded), videos) << "no video once the reward was taken";
    EXPECT_EQ(Manager().Currency, afterCompletion + reward);
}

TEST_F(LevelOffersTest, TheMultipliedRewardPaysTheMultiplierShownAtThePress) {
    Complete(2);
    Game->AdvanceSeconds(0.2f);
    // No time is advanced between this reading and the press, so the multiplier cannot move on to
    // another value in between.
    const int multiplier = Ui().RewardMultiplier;
    const int afterCompletion = Manager().Currency;
    ASSERT_TRUE(Game->Press("WatchAdText"));
    ASSERT_TRUE(Shown("LevelCompletePanel"));
    // The reward arrives after the press, so the coins are compared once the flag says that it has
    // been given.
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Ui().IsRewardGiven; }, 3));
    // Comes on top of the payment made at completion: a reward of 150 at 3X adds 450, which makes
    // 600 in all, while the label shows the 450.
    EXPECT_EQ(Manager().Currency, afterCompletion + multiplier * Ui().LevelReward);
    EXPECT_EQ(Game->TextOf("LevelRewardText"), std::to_string(multiplier * Ui().LevelReward));
    EXPECT_TRUE(Game->IsActive("Coins"));
    EXPECT_FALSE(Game->IsActive("DoubleRewardPanel"));
}

} // namespace

namespace {

// A phone stops the game behind a full-screen ad of the network: each kind, shown over a running
// countdown and left on screen, keeps the countdown, the game clock and the physics where they
// were until it closes; then they go on.
TEST_F(LevelOffersTest, TheNetworksFullScreenAdsStopTheLevelWhileTheyCoverIt) {
    using Show = std::function<void(game::AdsManager&, game::PlayUI&)>;
    // The ads are requested from the manager directly, so they open over a level in play and not
    // from one of its panels.
    const std::pair<const char*, Show> kinds[] = {
        {"interstitial", [](game::AdsManager& ads, game::PlayUI&) { ads.ShowInterstitial(); }},
        {"rewarded",
         [](game::AdsManager& ads, game::PlayUI& ui) {
             ads.ShowRewardedVideoAd({"Nothing", &ui, {}, {}});
         }},
        {"rewarded interstitial",
         [](game::AdsManager& ads, game::PlayUI& ui) {
             ads.ShowRewardedInterstitialAd({"Nothing", &ui, {}, {}});
         }},
    };
    for (const auto& [kind, show] : kinds) {
        SCOPED_TRACE(kind);
        Play({});
        IntoTheTruck();
        LoadCargo();
        Game->AdNetwork().Settings.ShowSeconds = -1; // stays until its close is pressed
        show(game::AdsManager::Instance(), Ui());
        // The ad may take a moment to open, so the readings below wait until the network reports
        // one on screen.
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->AdNetwork().Showing().has_value(); }, 3));
        // One more frame lets the stop take hold, so movement on the frame in which the ad opened
        // is not mistaken for a level that keeps running.
        Game->AdvanceFrames(1);
        const int timeLeft = Ui().LevelTime;
        const double gameNow = Game->World().Time.Now;
        const long steps = Game->World().Time.FixedStepCount;
        // Eight seconds would take several ticks off a running countdown, so a level that did not
        // stop could not pass unnoticed.
        Game->AdvanceSeconds(8);
        EXPECT_EQ(Ui().LevelTime, timeLeft);
        // Compared exactly and without a tolerance, because a stopped clock must not have moved at
        // all.
        EXPECT_EQ(Game->World().Time.Now, gameNow);
        EXPECT_EQ(Game->World().Time.FixedStepCount, steps);
        ASSERT_TRUE(Game->AdNetwork().CloseShowingAd());
        // Long enough for several one-second ticks, so the drop in the countdown does not depend
        // on where in a second it stopped.
        Game->AdvanceSeconds(3.1f);
        EXPECT_LT(Ui().LevelTime, timeLeft) << "the countdown goes on after the ad";
        // More than 100 steps in 3.1 s needs about 33 a second, so physics must be back at a
        // steady rate and not have run just a step or two.
        EXPECT_GT(Game->World().Time.FixedStepCount, steps + 100);
    }
}

} // namespace
