// The level's flow: the countdown and its labels, pause, the three outcomes made exclusive,
// progress saved per level, the complete screen, leaving the level.

#include "LevelFixture.h"

#include "core/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"

#include <functional>

namespace {

using testsupport::LevelChoice;

// The helpers here drive the level's UI object directly and wait on simulated time, so a test can
// begin a countdown at any value and allow for panels that take a moment to appear.
class LevelFlowTest : public testsupport::LevelFixture {
protected:
    // Starts the countdown from a given number of seconds.
    void CountFrom(int seconds) {
        // The value goes in before the start, so the first tick already shows it.
        Ui().LevelTime = seconds;
        Ui().StartTimer();
    }
    std::string Clock() { return Game->TextOf("TimeLeftText"); }
    // Reports whether the panel became active within the limit but does not fail the test itself.
    // Callers wrap it in ASSERT_TRUE when the following steps depend on the panel.
    bool Shown(const char* panel, float seconds = 3) {
        return Game->AdvanceUntil([this, panel] { return Game->IsActive(panel); }, seconds);
    }
};

TEST_F(LevelFlowTest, HillLevelOneStartsOnFootWithTheTruckOnItsMarker) {
    Play({});
    // The selected level is a zero-based index, while Play and the level ids count from 1, so hill
    // level 1 reads 0 here.
    EXPECT_EQ(Level().SelectedLevel, 0);
    EXPECT_EQ(Level().SelectedTruck, 0);
    EXPECT_EQ(Level().SelectedTrailer, 3);
    EXPECT_TRUE(Game->IsActive("Truck1"));
    EXPECT_TRUE(Game->IsActive("FirstPersonCharacter"));
    EXPECT_FALSE(Game->IsActive("DrivingCanvas"));
    EXPECT_EQ(Ui().LevelTime, Manager().SelectedHillLevel->TimeSeconds);
    EXPECT_FALSE(Ui().IsTimerRunning()) << "the countdown waits for the cargo";
    IntoTheTruck();
    EXPECT_TRUE(Game->IsActive("CargoSelectionPanel1"));
    EXPECT_TRUE(Game->IsActive("PlayPanel"));
    LoadCargo();
    EXPECT_FALSE(Game->IsActive("LoadingCargoPanel"));
}

// Pairs a start value with the label expected one second later, which is that same value and not
// one less.
struct ClockCase {
    int Seconds;
    const char* AfterOneSecond;
};

class CountdownLabel : public LevelFlowTest, public ::testing::WithParamInterface<ClockCase> {};

// The label lags the count by one: after n ticks it shows the start value minus (n - 1). A start
// of 60 therefore reads "01:00" after the first tick, not "00:59".
TEST_P(CountdownLabel, ShowsTheValueBeforeTheTick) {
    Play({});
    IntoTheTruck();
    CountFrom(GetParam().Seconds);
    // Slightly over a second, so the first tick has surely fired and the second is still far off.
    Game->AdvanceSeconds(1.01f);
    EXPECT_EQ(Clock(), GetParam().AfterOneSecond);
    // Comparing two booleans checks both directions: the popup must be up for a start of 0 and
    // must not be up for the other values.
    EXPECT_EQ(GetParam().Seconds == 0, Game->IsActive("ExtraSecondsPopup")) << "0 s is up at once";
}

// 59 and 60 lie on either side of the minute's roll-over, and 400 is 6 * 60 + 40, which tests both
// fields with padding.
INSTANTIATE_TEST_SUITE_P(Seconds, CountdownLabel,
                         ::testing::Values(ClockCase{0, "00:00"}, ClockCase{59, "00:59"},
                                           ClockCase{60, "01:00"}, ClockCase{400, "06:40"}));

TEST_F(LevelFlowTest, PauseFreezesTheCountdownAndResumeGoesOnFromTheValueShown) {
    Play({});
    IntoTheTruck();
    CountFrom(100);
    // Two ticks pass: the first shows 100 as "01:40", the second 99 as "01:39".
    Game->AdvanceSeconds(2.01f);
    EXPECT_EQ(Clock(), "01:39");
    ASSERT_TRUE(Game->Press("PauseButton"));
    EXPECT_EQ(TimeScale(), 0);
    ASSERT_TRUE(Shown("PausePanel"));
    EXPECT_TRUE(LevelBannerShown());
    // A countdown that ignored the zero time scale would fall by about ten in this stretch and
    // read near "01:29".
    Game->AdvanceSeconds(10);
    EXPECT_EQ(Clock(), "01:39");
    EXPECT_FALSE(Truck().engineSoundAudioSource->ActiveSelf()) << "the truck is muted while paused";
    ASSERT_TRUE(Game->Press("ResumeButton"));
    EXPECT_EQ(TimeScale(), 1);
    // The 0.01 s run past the second tick before the pause still counts, so a full second is
    // enough for the third tick, at 3.01 s in all, which shows 98.
    Game->AdvanceSeconds(1.0f);
    EXPECT_EQ(Clock(), "01:38");
    EXPECT_TRUE(Truck().engineSoundAudioSource->ActiveSelf());
    EXPECT_FALSE(LevelBannerShown());
}

// The ways a level can end in these tests; the last is the player turning down the video offered
// when time runs out.
enum class Outcome { Fail, Complete, TimeUpDecline };

struct OutcomePair {
    Outcome First, Second;
    const char* Panel; // the first outcome's panel
};

class OutcomesAreExclusive : public LevelFlowTest, public ::testing::WithParamInterface<OutcomePair> {
protected:
    // Calls the handlers directly instead of pressing buttons, so a second outcome can be
    // attempted even while the first one's panel covers the screen.
    void Reach(Outcome outcome) {
        switch (outcome) {
        case Outcome::Fail:
            Ui().LevelFail();
            break;
        case Outcome::Complete:
            Ui().ShowLevelComplete();
            break;
        case Outcome::TimeUpDecline:
            // The countdown has not run out here, so the decline handler alone must end the level
            // and bring up the times-up panel.
            Ui().OnSkipRewardedInterClick();
            break;
        }
    }
};

// Coins and the next level's lock are recorded between the two outcomes, so whatever the second
// one changes shows up as a difference from that point.
TEST_P(OutcomesAreExclusive, TheSecondOutcomeChangesNothing) {
    Play({.Level = 2});
    IntoTheTruck();
    LoadCargo();
    const int coinsBefore = Manager().Currency;
    Reach(GetParam().First);
    const int coinsAfterFirst = Manager().Currency;
    // Index 2 is level 3, the one that follows the level 2 played here, because the list counts
    // from zero.
    const bool nextUnlocked = !Manager().HillLevelsDataList[2]->IsLocked;
    Reach(GetParam().Second);
    // Gives a delayed panel or payment from the second outcome time to appear; checking at once
    // could miss it.
    Game->AdvanceSeconds(3);
    EXPECT_TRUE(Manager().IsGameEnded);
    EXPECT_TRUE(Game->IsActive(GetParam().Panel));
    for (const char* panel : {"LevelFailPanel", "LevelCompletePanel", "TimesUpPanel"})
        if (std::string(panel) != GetParam().Panel) {
            EXPECT_FALSE(Game->IsActive(panel)) << panel;
        }
    EXPECT_EQ(Manager().Currency, coinsAfterFirst) << "no second payment";
    EXPECT_EQ(!Manager().HillLevelsDataList[2]->IsLocked, nextUnlocked);
    // Coins must rise when the first outcome is completion and stay as they were after a failure
    // or a decline. The cargo was loaded beforehand so that completing has something to pay.
    EXPECT_EQ(GetParam().First == Outcome::Complete, coinsAfterFirst > coinsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, OutcomesAreExclusive,
    ::testing::Values(OutcomePair{Outcome::Fail, Outcome::Complete, "LevelFailPanel"},
                      OutcomePair{Outcome::Complete, Outcome::Fail, "LevelCompletePanel"},
                      OutcomePair{Outcome::TimeUpDecline, Outcome::Complete, "TimesUpPanel"},
                      OutcomePair{Outcome::TimeUpDecline, Outcome::Fail, "TimesUpPanel"}));

TEST_F(LevelFlowTest, CompletingPaysTheCargoRewardAndOpensTheCompleteScreen) {
    Play({});
    IntoTheTruck();
    LoadCargo(); // the first cargo of panel 1 pays 150
    const int before = Manager().Currency;
    Ui().ShowLevelComplete();
    EXPECT_EQ(Manager().Currency, before + 150);
    EXPECT_EQ(Game->TextOf("LevelRewardText"), "150");
    EXPECT_EQ(TimeScale(), 0);
    // The time scale is already 0, so any delay before the canvas opens has to run on time that
    // the scale does not stop.
    ASSERT_TRUE(Shown("LevelCompleteCanvas"));
    EXPECT_FALSE(Game->IsActive("DrivingCanvas"));
    EXPECT_FALSE(Game->IsActive("AllData")) << "the level's content is hidden";
    EXPECT_TRUE(Game->IsActive("LevelCompleteEffects"));
    EXPECT_TRUE(LevelBannerShown());
}

// One completion with the state before it and the keys expected after it. An empty key string
// means that the completion should not write that key.
struct ProgressCase {
    const char* What;
    int Level;                   // the hill level completed
    bool NextOpen;               // the next level unlocked before
    const char* LockedKeyOfNext; // written 0, or "" when nothing is written
    const char* PassedKey;       // written 1, or ""
    // An id counted from 1: completing 3 selects 4, while completing 15 keeps 15 because no level
    // follows.
    int SelectedAfter;
    bool AllCompleted;
};

class ProgressKeys : public LevelFlowTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressKeys, AreWrittenAsTheNextLevelStood) {
    const ProgressCase& c = GetParam();
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    // The store is filled before Play so that the game starts with the next level already open; 0
    // means unlocked.
    if (c.NextOpen && c.Level < 15) store->SetInt("Level" + std::to_string(c.Level + 1) + "IsLocked", 0);
    if (c.NextOpen) store->SetInt("Level2IsLocked", 0);
    Play({.Level = c.Level}, store);
    const std::vector<std::pair<std::string, int>> before = {
        {"Level" + std::to_string(c.Level + 1) + "IsLocked", -5},
        {"Level" + std::to_string(c.Level) + "IsPassed", -5}};
    Ui().ShowLevelComplete();
    // Read as a restart after a kill would: what the completion wrote is already saved.
    std::shared_ptr<engine::MemoryPreferenceStore> saved = Game->Prefs().Restarted();
    // Tests the first character, so an empty string, which holds just its terminator, takes the
    // other branch.
    if (*c.LockedKeyOfNext) {
        // The default of -5 differs from the written values 0 and 1, so a key that was never saved
        // cannot pass for a saved one.
        EXPECT_EQ(saved->GetInt(c.LockedKeyOfNext, -5), 0);
    } else if (c.Level < 15) {
        // With the next level open beforehand, its key must still hold the 0 put in the store
        // above. Level 15 has no next key to look at.
        EXPECT_EQ(saved->GetInt(before[0].first, -5), c.NextOpen ? 0 : -5);
    }
    if (*c.PassedKey) {
        EXPECT_EQ(saved->GetInt(c.PassedKey, -5), 1);
    } else {
        EXPECT_EQ(saved->GetInt(before[1].first, -5), -5) << "no passed key written";
    }
    EXPECT_EQ(Manager().SelectedHillLevel->Id, c.SelectedAfter);
    EXPECT_EQ(Ui().IsAllLevelsCompleted, c.AllCompleted);
    if (c.Level < 15) {
        // The id of the completed level doubles as the index of the next one: for level 3, index 3
        // is level 4. The guard keeps level 15 from reading past the last level.
        EXPECT_FALSE(Manager().HillLevelsDataList[static_cast<size_t>(c.Level)]->IsLocked);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ProgressKeys,
    ::testing::Values(ProgressCase{"next locked", 3, false, "Level4IsLocked", "Level3IsPassed", 4, false},
                      ProgressCase{"next already open", 3, true, "", "", 4, false},
                      ProgressCase{"the fifteenth", 15, false, "", "Level15IsPassed", 15, true}));

TEST_F(LevelFlowTest, TheLastLevelsNextButtonGoesToTheMenuWithoutAnAd) {
    Play({.Level = 15});
    Ui().ShowLevelComplete();
    ASSERT_TRUE(Shown("NextLevelButton"));
    // Counted after the completion, so an ad opened earlier does not affect the comparison.
    const int shown = Game->AdNetwork().OpenedCount(engine::AdKind::Interstitial);
    ASSERT_TRUE(Game->Press("NextLevelButton"));
    Game->AdvanceFrames(2);
    EXPECT_EQ(Game->World().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(Game->AdNetwork().OpenedCount(engine::AdKind::Interstitial), shown);
    EXPECT_FALSE(Manager().IsGameEnded);
}

// The level lowers the music (0.1, then 0); every way back to the menu brings it up to 0.6.
TEST_F(LevelFlowTest, EveryWayBackToTheMenuPlaysTheMusicAtTheMenusVolume) {
    // Names a way out, the level it starts from and the presses that make it up. An ASSERT inside
    // a lambda leaves just that lambda, so after a failed press the loop still goes on to wait for
    // the menu.
    struct Route {
        const char* Name;
        int Level;
        std::function<void()> Leave;
    };
    const Route routes[] = {
        {"pause, home", 1,
         [this] {
             IntoTheTruck();
             ASSERT_TRUE(Game->Press("PauseButton"));
             ASSERT_TRUE(Shown("PausePanel"));
             ASSERT_TRUE(Game->Press("PauseHomeButton"));
         }},
        {"complete, home", 2,
         [this] {
             Ui().ShowLevelComplete();
             ASSERT_TRUE(Shown("CompleteHomeButton"));
             ASSERT_TRUE(Game->Press("CompleteHomeButton"));
         }},
        {"the last level's next", 15,
         [this] {
             Ui().ShowLevelComplete();
             ASSERT_TRUE(Shown("NextLevelButton"));
             ASSERT_TRUE(Game->Press("NextLevelButton"));
         }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.Name);
        Play({.Level = route.Level});
        // The reference is taken in the level and read again in the menu, so the music's source
        // has to outlive the level scene.
        engine::AudioSource& music = *game::SoundManager::Instance()->BackgroundLoop;
        // The bound lies above both quiet volumes, 0.1 and 0, so it does not matter which of them
        // has been reached.
        EXPECT_LT(music.Volume, 0.2f) << "quiet in the level";
        route.Leave();
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->World().ActiveSceneName() == "MainMenu"; }, 5));
        EXPECT_FLOAT_EQ(music.Volume, 0.6f);
    }
}

TEST_F(LevelFlowTest, ReplayAfterACompletionLoadsTheFollowingLevel) {
    Play({.Level = 5});
    // Completion moves the selection on from 5 to 6, so the replay button then loads level 6,
    // which is index 5.
    Ui().ShowLevelComplete();
    ASSERT_TRUE(Shown("CompleteReplayButton"));
    ASSERT_TRUE(Game->Press("CompleteReplayButton"));
    // The instance is tested before Level() is used, because there may be no level manager while
    // the scenes change.
    ASSERT_TRUE(
        Game->AdvanceUntil([this] { return game::LevelManager::Instance && Level().SelectedLevel == 5; }, 5));
    EXPECT_FALSE(Manager().IsGameEnded) << "a new level scene starts unfinished";
    EXPECT_EQ(TimeScale(), 1);
}

TEST_F(LevelFlowTest, HomeFromThePausePanelGoesToTheMenuAfterAnAd) {
    Play({});
    IntoTheTruck();
    ASSERT_TRUE(Game->Press("PauseButton"));
    ASSERT_TRUE(Shown("PausePanel"));
    const int shown = Game->AdNetwork().OpenedCount(engine::AdKind::Interstitial);
    ASSERT_TRUE(Game->Press("PauseHomeButton"));
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->World().ActiveSceneName() == "MainMenu"; }, 5));
    EXPECT_EQ(Game->AdNetwork().OpenedCount(engine::AdKind::Interstitial), shown + 1);
}

class FeedbackOrMultiplier : public LevelFlowTest, public ::testing::WithParamInterface<int> {};

// After the 1st, 4th, 7th, 10th and 13th level the feedback panel; after the others the offer.
TEST_P(FeedbackOrMultiplier, DependsOnTheLevel) {
    const int level = GetParam();
    Play({.Level = level});
    Ui().ShowLevelComplete();
    ASSERT_TRUE(Shown("LevelCompleteCanvas"));
    // Level 4 gives 3 % 3 = 0 and gets the feedback panel; level 5 gives 4 % 3 = 1 and gets the
    // offer.
    const bool feedback = (level - 1) % 3 == 0;
    EXPECT_EQ(Game->IsActive("FeedbackPanel"), feedback);
    EXPECT_EQ(Game->IsActive("DoubleRewardPanel"), !feedback);
}

// Range leaves out its end, so this runs levels 1 to 15.
INSTANTIATE_TEST_SUITE_P(Levels, FeedbackOrMultiplier, ::testing::Range(1, 16));

// The rating question is put once a run: level 1 played again, or hill 1 then offroad 1, brings
// the multiplier offer the second time.
TEST_F(LevelFlowTest, TheRatingQuestionComesOnceASitting) {
    Play({});
    Ui().ShowLevelComplete();
    ASSERT_TRUE(Shown("LevelCompleteCanvas"));
    ASSERT_TRUE(Game->IsActive("FeedbackPanel"));
    ASSERT_TRUE(Game->Press("CloseFeedbackButton"));
    // Closing the feedback panel brings up the reward offer, which has to be closed as well before
    // going on.
    ASSERT_TRUE(Game->Press("CloseDoubleRewardButton"));
    // Completion has already selected level 2, so level 1 is put back by hand for the replay
    // button to load it again.
    Manager().SelectedHillLevel = Manager().HillLevelsDataList[0].get();
    ASSERT_TRUE(Game->Press("CompleteReplayButton"));
    ASSERT_TRUE(
        Game->AdvanceUntil([this] { return game::LevelManager::Instance && !Manager().IsGameEnded; }, 5));
    Game->AdvanceFrames(2);
    // Level 2 would show the offer in any case, so the checks below prove something only if this
    // really is level 1 again.
    ASSERT_EQ(Level().SelectedLevel, 0);
    Ui().ShowLevelComplete();
    ASSERT_TRUE(Shown("LevelCompleteCanvas"));
    EXPECT_FALSE(Game->IsActive("FeedbackPanel"));
    EXPECT_TRUE(Game->IsActive("DoubleRewardPanel"));
}

} // namespace
