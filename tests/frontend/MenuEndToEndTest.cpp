// One player's first session, from the consent question to the level, then a restart.

#include "MenuHarness.h"

#include "level/LevelManager.h"

using testsupport::GameHarness;
using testsupport::HarnessOptions;
using testsupport::MenuHarness;

namespace {

TEST(MenuEndToEnd, AFirstSessionBuysTruckTwoAndPlaysOffroadLevelOne) {
    HarnessOptions options; // a fresh game: no consent, no coins, nothing unlocked
    {
        // GameHarness is used instead of MenuHarness, which by default stores consent beforehand
        // and would skip the question this session starts with.
        GameHarness game(options);
        game.AdvanceFrames(2);
        ASSERT_TRUE(game.Press("PrivacyAcceptButton"));
        ASSERT_TRUE(game.AdvanceUntil([&] { return game.World().ActiveSceneName() == "MainMenu"; }, 15));
        game.AdvanceSeconds(0.2f);
        EXPECT_EQ(game.TextOf("TotalCoins"), "100");

        // GameHarness knows nothing of the menu's animation time, so a fixed 1.2 s stands in for
        // MenuHarness::Settle.
        auto settle = [&] { game.AdvanceSeconds(1.2f); };
        game.Press("PlayButton");
        game.AdvanceSeconds(1.0f); // the interstitial's notice
        settle();
        // The 100 starting coins and these 4400 make 4500. The 500 left after the purchase mean
        // that truck 2 cost 4000.
        game::GameManager::Instance()->UpdateCurrencyStatus(4400); // coins earned elsewhere
        game.Press("TruckRightArrow");
        game.Press("BuyButtonOnTruckSelection");
        settle();
        // The buy button only opens a question; this second press makes the purchase.
        ASSERT_TRUE(game.Press("BWCBtnOnTruckBOP"));
        settle();
        EXPECT_EQ(game.TextOf("TotalCoins"), "500");
        // Truck 2 goes straight to the mode page, so no trailer is ever picked and the selection
        // checked later is still Trailer1.
        ASSERT_TRUE(game.Press("PlayButtonOnTruckSelection"));
        settle();
        ASSERT_TRUE(game.Press("OffroadModeButton"));
        settle();
        ASSERT_TRUE(game.Press("OffroadLevel1"));
        ASSERT_TRUE(game.AdvanceUntil([&] { return game.IsInteractable("PlayButtonOnLoading"); }, 6));
        ASSERT_TRUE(game.Press("PlayButtonOnLoading"));
        ASSERT_TRUE(game.AdvanceUntil([&] { return game.World().ActiveSceneName() == "GamePlay"; }, 4));
        // The new scene gets one frame to set itself up before its state is read.
        game.AdvanceFrames(1);

        game::GameManager& manager = *game::GameManager::Instance();
        EXPECT_EQ(manager.SelectedTruck->Name, "Truck2");
        EXPECT_EQ(manager.SelectedTrailer->Name, "Trailer1");
        EXPECT_TRUE(manager.IsOffroadMode);
        EXPECT_EQ(manager.SelectedOffroadLevel->Name, "OffLevel1");
        EXPECT_EQ(manager.SelectedHillLevel->Name, "Level1");
        // The level scene set itself up from those selections: truck 2 on the first offroad level.
        game::LevelManager& level = *game::LevelManager::Instance;
        // The level scene counts from 0, so truck 2 is index 1 and the first offroad level is
        // index 0.
        EXPECT_EQ(level.SelectedTruck, 1);
        EXPECT_EQ(level.SelectedLevel, 0);
        EXPECT_TRUE(level.Trucks[1]->ActiveInHierarchy());
        EXPECT_TRUE(level.OffroadLevels[0]->ActiveInHierarchy());
        // The first game quits and leaves its scope before the next one starts, so what the
        // restart shows comes from the stored preferences.
        game.Quit();
    }
    // The options are passed without MenuHarness::Options because the consent given in the first
    // session is already stored in them. If it had not been saved, the menu would not load here.
    MenuHarness restarted(options);
    EXPECT_EQ(restarted.TruckOnStand(), 1);
    EXPECT_EQ(restarted.TextOf("TotalCoins"), "500");
    restarted.OpenGarage();
    EXPECT_TRUE(restarted.IsActive("PlayButtonOnTruckSelection")) << "truck 2 stays bought";
    EXPECT_FLOAT_EQ(restarted.FillOf("PowerFillBar"), 0.5f);
}

} // namespace
