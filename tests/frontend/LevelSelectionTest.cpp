// Mode and level choice, the loading page's delayed play button and the way into "GamePlay".

#include "MenuHarness.h"

#include <string>

using testsupport::HarnessOptions;
using testsupport::MenuHarness;

namespace {

// A saved game with the first `hill` hill levels and the first `offroad` offroad levels open.
HarnessOptions WithOpenLevels(int hill, int offroad) {
    // Starts from the harness's own options, which already hold the consent, so the loading screen
    // still goes straight to the menu. The flags are written before the game boots because the
    // menu reads them as it opens.
    HarnessOptions options = MenuHarness::Options();
    // Level keys count from 1 and 0 means open, so hill = 6 clears "Level1IsLocked" to
    // "Level6IsLocked". Levels above the count get no key and keep the state a fresh save gives
    // them.
    for (int i = 1; i <= hill; ++i)
        options.Preferences->SetInt("Level" + std::to_string(i) + "IsLocked", 0);
    // The offroad set has its own keys with the "OffLevel" prefix, so the two counts can differ
    // without touching each other.
    for (int i = 1; i <= offroad; ++i)
        options.Preferences->SetInt("OffLevel" + std::to_string(i) + "IsLocked", 0);
    return options;
}

// Pressing one mode button must fill in both level sets, so each case checks hill and offroad
// whichever button was used. Only the mode flag depends on the button.
TEST(LevelSelection, EitherModeMarksAndPreselectsTheFurthestOpenLevelOfBothSets) {
    struct Case {
        const char* Name;
        int Hill, Offroad; // levels open
        const char* Mode;
    };
    // The counts cover both ends, 1 and 15, and a middle. In the 6/9 and 15/4 rows they differ, so
    // a menu that mixed up the two sets would fail there.
    const Case cases[] = {
        {"fresh, hill", 1, 1, "HillModeButton"},      {"fresh, offroad", 1, 1, "OffroadModeButton"},
        {"middle, hill", 6, 9, "HillModeButton"},     {"middle, offroad", 6, 9, "OffroadModeButton"},
        {"all open, hill", 15, 15, "HillModeButton"}, {"all open, offroad", 15, 4, "OffroadModeButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new game for each case, so neither the selection nor the open levels of one case reach
        // the next.
        MenuHarness game(WithOpenLevels(c.Hill, c.Offroad));
        game.OpenModePage();
        game.PressAndSettle(c.Mode);
        for (auto [prefix, open] :
             {std::pair{std::string("Hill"), c.Hill}, std::pair{std::string("Offroad"), c.Offroad}})
            for (int level = 1; level <= 15; ++level) {
                std::string n = std::to_string(level);
                // With 6 open, levels 1 to 6 can be pressed, 7 to 15 show a lock, and the glow is
                // on 6 alone.
                EXPECT_EQ(game.IsInteractable(prefix + "Level" + n), level <= open) << prefix << n;
                EXPECT_EQ(game.IsActive(prefix + "LevelLock" + n), level > open) << prefix << n;
                EXPECT_EQ(game.IsActive(prefix + "LevelGlow" + n), level == open) << prefix << n;
            }
        EXPECT_EQ(game.Manager().SelectedHillLevel->Id, c.Hill);
        EXPECT_EQ(game.Manager().SelectedOffroadLevel->Id, c.Offroad);
        // Level ids count from 1 and these indices from 0: six open levels give id 6 and index 5.
        EXPECT_EQ(game.Menu().MaxHillLevelUnlockedIndex, c.Hill - 1);
        EXPECT_EQ(game.Menu().MaxOffroadLevelUnlockedIndex, c.Offroad - 1);
        EXPECT_EQ(game.Manager().IsOffroadMode, std::string(c.Mode) == "OffroadModeButton");
    }
}

TEST(LevelSelection, PassedLevelsCarryATickAndOthersNone) {
    // Hill levels 2 and 4 are open but not passed, so a tick that followed the open state instead
    // of the passed flag would show up here.
    HarnessOptions options = WithOpenLevels(4, 2);
    for (const char* passed : {"Level1IsPassed", "Level3IsPassed", "OffLevel1IsPassed"})
        options.Preferences->SetInt(passed, 1);
    MenuHarness game(options);
    game.OpenModePage();
    game.PressAndSettle("HillModeButton");
    for (int level = 1; level <= 15; ++level) {
        EXPECT_EQ(game.IsActive("HillLevelPassed" + std::to_string(level)), level == 1 || level == 3)
            << level;
        // Checked without opening the offroad mode: the hill button has to set the ticks of both
        // pages.
        EXPECT_EQ(game.IsActive("OffroadLevelPassed" + std::to_string(level)), level == 1) << level;
    }
}

TEST(LevelSelection, ALevelButtonSelectsItsLevelAndMovesTheGlow) {
    // With six levels open the menu preselects level 6, so the press on level 3 has to take the
    // glow away from 6 as well as light 3.
    MenuHarness game(WithOpenLevels(6, 1));
    game.OpenModePage();
    game.PressAndSettle("HillModeButton");
    // A plain press, without settling: selection and glow must change at once, before the loading
    // page has finished sliding in.
    game.Press("HillLevel3");
    EXPECT_EQ(game.Manager().SelectedHillLevel->Name, "Level3");
    for (int level = 1; level <= 15; ++level)
        EXPECT_EQ(game.IsActive("HillLevelGlow" + std::to_string(level)), level == 3) << level;
    EXPECT_FALSE(game.Manager().IsOffroadMode);
    game.Settle();
    EXPECT_EQ(game.PageOnScreen(), "LoadingPanel");
}

// The truck decides the way forward: trucks 1 and 2 go to the mode page, trucks 3 to 5 to the
// trailer page.
TEST(LevelSelection, SoloTrucksGoStraightToTheModePageTrailerTrucksPassTheTrailerPage) {
    for (int truck = 1; truck <= 5; ++truck) {
        SCOPED_TRACE("truck " + std::to_string(truck));
        HarnessOptions options = MenuHarness::Options();
        options.Preferences->SetInt("Truck" + std::to_string(truck) + "IsLocked", 0);
        // The lock keys count trucks from 1 but the selection counts from 0, so truck 3 is
        // unlocked by "Truck3IsLocked" and selected by the value 2.
        options.Preferences->SetInt("SelectedTruck", truck - 1);
        MenuHarness game(options);
        game.OpenGarage();
        game.PressAndSettle("PlayButtonOnTruckSelection");
        if (truck < 3) {
            EXPECT_EQ(game.PageOnScreen(), "ModeSelectionPanel");
            EXPECT_EQ(game.CameraOn(), "AnimatedCamera");
            EXPECT_EQ(game.TruckOnStand(), truck - 1) << "the truck stays on the stand";
        } else {
            EXPECT_EQ(game.PageOnScreen(), "TrailerSelectionPanel");
            EXPECT_EQ(game.CameraOn(), "RotatingCamera");
            // The stand shows one kind of model at a time: on the trailer page the truck gives way
            // to the first trailer, index 0.
            EXPECT_EQ(game.TruckOnStand(), -1);
            EXPECT_EQ(game.TrailerOnStand(), 0);
        }
    }
}

TEST(LevelSelection, TheLoadingPageCountsDownFiveSecondsAndLoadsTheLevelOnce) {
    MenuHarness game;
    game.OpenModePage();
    game.PressAndSettle("HillModeButton");
    game.Press("HillLevel1");
    // The label is read before the loop advances any frame, so that the opening "PLAY 05" is in
    // the list.
    std::vector<std::string> labels{game.TextOf("TimerOnPlayButton")};
    EXPECT_FALSE(game.IsInteractable("PlayButtonOnLoading"));
    EXPECT_EQ(game.TextOf("LoadingCountdownText"), "The level opens in 5 seconds");
    // The size limit ends the loop if the labels keep changing without reaching "PLAY". The
    // comparison below then fails and prints what was seen.
    while (game.TextOf("TimerOnPlayButton") != "PLAY" && labels.size() < 10) {
        game.AdvanceFrames(1);
        std::string label = game.TextOf("TimerOnPlayButton");
        // Only changes are kept, so a label that stays for a whole second of frames is listed
        // once.
        if (label != labels.back()) labels.push_back(label);
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{"PLAY 05", "PLAY 04", "PLAY 03", "PLAY 02", "PLAY 01", "PLAY"}));
    EXPECT_EQ(game.TextOf("LoadingCountdownText"), "Ready: press PLAY") << "the count is told in words";
    EXPECT_TRUE(game.IsInteractable("PlayButtonOnLoading"));
    EXPECT_EQ(game.AdNetwork().BannersOnScreen().size(), 2u);

    int loads = 0;
    // The comparison adds 1 for "GamePlay" and 0 for another scene, so a second load of the level
    // would make the count 2.
    game.World().OnSceneLoaded = [&](const std::string& name) { loads += name == "GamePlay"; };
    game.Press("PlayButtonOnLoading");
    EXPECT_FALSE(game.IsActive("PlayButtonOnLoading")) << "hidden at once";
    EXPECT_TRUE(game.IsActive("LoadingText"));
    // The button is hidden by now, so the handler is called directly. It must not start a second
    // load.
    game.Menu().OnLoadingPlayButtonClick(); // a second tap that got through anyway
    game.AdvanceSeconds(4.0f);
    EXPECT_EQ(game.World().ActiveSceneName(), "GamePlay");
    EXPECT_EQ(loads, 1);
}

TEST(LevelSelection, WithAdsOffTheLevelLoadsOneSecondAfterPlay) {
    HarnessOptions options = MenuHarness::Options();
    options.Preferences->SetString("IsAdRemoved", "Yes");
    MenuHarness game(options);
    game.OpenModePage();
    game.PressAndSettle("OffroadModeButton");
    game.Press("OffroadLevel1");
    // Six seconds leave a margin over the five-second count. The assertion ends the test here,
    // since the timing below means nothing if the button never opened.
    ASSERT_TRUE(game.AdvanceUntil([&] { return game.IsInteractable("PlayButtonOnLoading"); }, 6.0f));
    game.Press("PlayButtonOnLoading");
    // The game's own clock, read right after the press, so the measured delay does not depend on
    // how fast the test machine runs.
    double pressedAt = game.World().Time.Now;
    ASSERT_TRUE(game.AdvanceUntil([&] { return game.World().ActiveSceneName() == "GamePlay"; }, 3.0f));
    EXPECT_NEAR(game.World().Time.Now - pressedAt, 1.0, 0.05);
    EXPECT_EQ(game.AdNetwork().OpenedCount(engine::AdKind::Interstitial), 0);
}

} // namespace
