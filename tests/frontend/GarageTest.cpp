// The garage stand: browsing with the arrows, the rating bars, buying with coins or a rewarded
// video, and the saved selection.

#include "MenuHarness.h"

#include <string>
#include <vector>

#include <string>

using testsupport::HarnessOptions;
using testsupport::MenuHarness;

namespace {

// Options for a game whose saved balance is already set. The coins go into the preferences before
// a harness is built from the options, so the game starts with them and no test has to earn any.
HarnessOptions WithCoins(int coins) {
    HarnessOptions options = MenuHarness::Options();
    options.Preferences->SetInt("Currency", coins);
    return options;
}

// Stand positions count from 0 while object names and labels count from 1, so truck one is
// position 0 here and StandTruck1 by name.
TEST(Garage, AFreshGameShowsTruckOneWithItsBarsAndTrailerOne) {
    MenuHarness game;
    game.OpenGarage();
    EXPECT_EQ(game.TruckOnStand(), 0);
    EXPECT_FLOAT_EQ(game.FillOf("PowerFillBar"), 0.4f);
    EXPECT_FLOAT_EQ(game.FillOf("SuspensionFillBar"), 0.3f);
    EXPECT_FLOAT_EQ(game.FillOf("BrakesFillBar"), 0.3f);
    EXPECT_FLOAT_EQ(game.FillOf("TorqueFillBar"), 0.3f);
    EXPECT_TRUE(game.IsActive("PlayButtonOnTruckSelection"));
    EXPECT_FALSE(game.IsActive("BuyButtonOnTruckSelection"));
    EXPECT_FLOAT_EQ(game.FindAny("StandTruck1")->GetTransform().LocalPosition.y, 0.7f);

    // The trailer stand is reached by calling the menu directly, with the truck hidden first, so
    // this check does not depend on the play button or its transition.
    game.Menu().HideTruckOnStand();
    game.Menu().ShowTrailerOnStand();
    EXPECT_EQ(game.TrailerOnStand(), 0);
    EXPECT_TRUE(game.IsActive("PlayButtonOnTrailerSelection"));
    EXPECT_FALSE(game.IsActive("BuyButtonOnTrailerSelection"));
}

TEST(Garage, EachVehicleOnTheStandShowsItsOwnNameAndFigures) {
    MenuHarness game;
    game.OpenGarage();
    std::vector<std::string> names;
    // The arrow is pressed in the loop's increment, after each truck has been checked. Trucks 1 to
    // 5 are read at i = 0 to 4, and the fifth press wraps round to truck 1, which the check after
    // the loop relies on.
    for (int i = 0; i < 5; ++i, game.Press("TruckRightArrow")) {
        names.push_back(game.TextOf("TruckNameText"));
        EXPECT_NE(names.back().find("TRUCK " + std::to_string(i + 1)), std::string::npos) << names.back();
        EXPECT_FALSE(game.TextOf("TruckFiguresText").empty());
    }
    EXPECT_NE(game.TextOf("TruckFiguresText").find("own bed"), std::string::npos) << "back on truck 1";
    game.Menu().HideTruckOnStand();
    for (int i = 0; i < 3; ++i) {
        // No arrow is pressed for the trailers, so the menu's index and the manager's selected
        // trailer are both set by hand and must name the same entry. The manager gets a plain
        // pointer; the list goes on owning the trailer.
        game.Menu().SelectedTrailerIndex = i;
        game.Manager().SelectedTrailer = game.Manager().TrailersDataList[static_cast<size_t>(i)].get();
        game.Menu().ShowTrailerOnStand();
        EXPECT_NE(game.TextOf("TrailerNameText").find("TRAILER " + std::to_string(i + 1)), std::string::npos);
        EXPECT_NE(game.TextOf("TrailerFiguresText").find("coins"), std::string::npos);
    }
}

TEST(Garage, ArrowsWrapAroundBothWays) {
    struct Case {
        const char* Arrow;
        int Presses;
        int Shown;
    };
    // With five trucks, one step left of 0 is 4, and five steps right come back to 0. Six steps
    // left pass 4, 3, 2, 1, 0 and end on 4, so wrapping is tried twice in one run.
    const Case trucks[] = {{"TruckLeftArrow", 1, 4},
                           {"TruckRightArrow", 1, 1},
                           {"TruckRightArrow", 5, 0},
                           {"TruckLeftArrow", 6, 4}};
    for (const Case& c : trucks) {
        MenuHarness game;
        game.OpenGarage();
        for (int i = 0; i < c.Presses; ++i)
            game.Press(c.Arrow);
        EXPECT_EQ(game.TruckOnStand(), c.Shown) << c.Arrow << " x" << c.Presses;
        // The manager's selected truck follows the stand even onto a locked truck; only the saved
        // selection stays behind. Ids count from 1, so position 4 has Id 5.
        EXPECT_EQ(game.Manager().SelectedTruck->Id, c.Shown + 1);
    }
    // Three trailers: one step left of 0 is 2, three steps right return to 0, and two steps right
    // stop at 2.
    const Case trailers[] = {
        {"TrailerLeftArrow", 1, 2}, {"TrailerRightArrow", 3, 0}, {"TrailerRightArrow", 2, 2}};
    for (const Case& c : trailers) {
        HarnessOptions options = MenuHarness::Options();
        // The key's name counts trucks from 1 and the saved selection counts from 0, so both lines
        // mean truck 3. It has to be unlocked for the stand to offer the play button that leads on
        // to the trailers.
        options.Preferences->SetInt("Truck3IsLocked", 0);
        options.Preferences->SetInt("SelectedTruck", 2);
        MenuHarness game(options);
        game.OpenGarage();
        game.PressAndSettle("PlayButtonOnTruckSelection");
        for (int i = 0; i < c.Presses; ++i)
            game.Press(c.Arrow);
        EXPECT_EQ(game.TrailerOnStand(), c.Shown) << c.Arrow << " x" << c.Presses;
        // -1 means that no truck is on the stand once the trailers have taken over.
        EXPECT_EQ(game.TruckOnStand(), -1);
    }
}

TEST(Garage, ALockedTruckShowsItsPriceAndBarsWithoutChangingTheSavedSelection) {
    struct Case {
        int Steps; // right-arrow presses from truck 1
        const char* Price;
        float Power, Suspension, Torque, Brakes;
    };
    // The columns follow the struct, with torque before brakes. One step from truck 1 is truck 2
    // at 4000 coins, and four steps reach truck 5 at 15000.
    const Case cases[] = {{1, "4000", 0.5f, 0.4f, 0.45f, 0.5f},
                          {2, "7000", 0.6f, 0.5f, 0.55f, 0.6f},
                          {3, "12000", 0.7f, 0.6f, 0.65f, 0.7f},
                          {4, "15000", 0.8f, 0.7f, 0.7f, 0.75f}};
    for (const Case& c : cases) {
        MenuHarness game;
        game.OpenGarage();
        for (int i = 0; i < c.Steps; ++i)
            game.Press("TruckRightArrow");
        EXPECT_EQ(game.TextOf("TruckPriceText"), c.Price);
        EXPECT_TRUE(game.IsActive("BuyButtonOnTruckSelection"));
        EXPECT_FALSE(game.IsActive("PlayButtonOnTruckSelection"));
        EXPECT_FLOAT_EQ(game.FillOf("PowerFillBar"), c.Power);
        EXPECT_FLOAT_EQ(game.FillOf("SuspensionFillBar"), c.Suspension);
        EXPECT_FLOAT_EQ(game.FillOf("TorqueFillBar"), c.Torque);
        EXPECT_FLOAT_EQ(game.FillOf("BrakesFillBar"), c.Brakes);
        // The fallback of -1 makes a missing key fail, so this proves that truck one really is
        // saved as 0.
        EXPECT_EQ(game.Prefs().GetInt("SelectedTruck", -1), 0);
    }
}

TEST(Garage, BrowsingToALockedTruckKeepsTheLastUnlockedOneAcrossARestart) {
    // Both games below are built from these options and so share one set of preferences, which is
    // what carries the selection over the restart.
    HarnessOptions options = MenuHarness::Options();
    options.Preferences->SetInt("Truck2IsLocked", 0);
    {
        MenuHarness game(options);
        game.OpenGarage();
        game.Press("TruckRightArrow"); // truck 2, unlocked: saved
        game.Press("TruckRightArrow"); // truck 3, locked: not saved
        EXPECT_EQ(game.TruckOnStand(), 2);
        game.PressAndSettle("TruckBackButton");
        // Leaving the garage drops the locked truck at position 2 and returns to the last unlocked
        // one, position 1.
        EXPECT_EQ(game.Manager().SelectedTruckIndex, 1);
        game.Quit();
    }
    MenuHarness restarted(options);
    EXPECT_EQ(restarted.TruckOnStand(), 1);
    EXPECT_EQ(restarted.Menu().SelectedTruckIndex, 1);
    EXPECT_EQ(restarted.Manager().SelectedTruck->Name, "Truck2");
}

TEST(Garage, CoinsBuyATruckAtExactlyItsPriceButNotOneCoinShort) {
    struct Case {
        int Coins;
        bool CanBuy;
        const char* Line; // what the buy options say of the price
    };
    // The price itself, one coin less, and more than enough: 4000 leaves 0, 3999 is refused and
    // stays 3999, and 4500 leaves 500.
    for (Case c : {Case{4000, true, "Pay 4000 coins or watch a short video"},
                   Case{3999, false, "4000 coins: 1 more needed. Watch a short video instead."},
                   Case{4500, true, "Pay 4000 coins or watch a short video"}}) {
        SCOPED_TRACE(c.Coins);
        MenuHarness game(WithCoins(c.Coins));
        game.OpenGarage();
        game.Press("TruckRightArrow");
        game.PressAndSettle("BuyButtonOnTruckSelection");
        EXPECT_TRUE(game.IsOpen("TruckBuyOptionsPanel"));
        EXPECT_EQ(game.IsInteractable("BWCBtnOnTruckBOP"), c.CanBuy);
        EXPECT_EQ(game.TextOf("TruckBuyOptionsText"), c.Line);
        // Calling the handler skips the button's interactable state, so the handler itself must
        // refuse the purchase at 3999 coins.
        game.Menu().OnBuyTruckWithCoinsButtonClicked(); // as a tap would, even when greyed out
        game.AdvanceFrames(1);
        int left = c.CanBuy ? c.Coins - 4000 : c.Coins;
        EXPECT_EQ(game.Prefs().GetInt("Currency", -1), left);
        EXPECT_EQ(game.TextOf("TotalCoins"), std::to_string(left)) << "the label follows within a frame";
        EXPECT_EQ(game.Manager().TrucksDataList[1]->IsLocked, !c.CanBuy);
        // The fallback of 1 reads as locked, so a refused purchase passes whether the key holds 1
        // or was never written.
        EXPECT_EQ(game.Prefs().GetInt("Truck2IsLocked", 1), c.CanBuy ? 0 : 1);
        EXPECT_EQ(game.Prefs().GetInt("SelectedTruck", -1), c.CanBuy ? 1 : 0);
        EXPECT_EQ(game.IsActive("PlayButtonOnTruckSelection"), c.CanBuy);
        // The panel needs time to shut, so it is checked only after settling. A refused purchase
        // leaves it open, with the video still on offer.
        game.Settle();
        EXPECT_EQ(game.IsShut("TruckBuyOptionsPanel"), c.CanBuy);
        EXPECT_EQ(game.IsActive("NotificationsPanel"), c.CanBuy);
    }
}

TEST(Garage, AVideoUnlocksOnlyWhenAnAdFills) {
    for (bool fills : {true, false}) {
        SCOPED_TRACE(fills ? "with fill" : "without fill");
        HarnessOptions options = MenuHarness::Options();
        // A rate of 1 or 0 takes chance out of the test: an ad fills every time or not at all.
        options.AdNetwork->Settings.Rewarded.FillRate = fills ? 1.0f : 0.0f;
        MenuHarness game(options);
        game.OpenGarage();
        game.Press("TruckRightArrow");
        game.PressAndSettle("BuyButtonOnTruckSelection");
        game.Press("TruckBuyWithVideoButton");
        game.AdvanceSeconds(0.5f);
        EXPECT_TRUE(game.IsOpen(fills ? "NewTruckUnlockMsg" : "NoAdAvailableMsg"));
        EXPECT_EQ(game.Manager().TrucksDataList[1]->IsLocked, !fills);
        EXPECT_EQ(game.IsActive("PlayButtonOnTruckSelection"), fills);
        game.Settle();
        EXPECT_EQ(game.IsShut("TruckBuyOptionsPanel"), fills) << "only the reward closes the choices";
        EXPECT_EQ(game.Prefs().GetInt("Currency", -1), 100) << "a video costs no coins";
        EXPECT_EQ(game.Prefs().GetInt("SelectedTruck", -1), fills ? 1 : 0);
        EXPECT_EQ(game.Prefs().GetInt("Truck2IsLocked", 1), fills ? 0 : 1);
    }
}

TEST(Garage, TrailersAreBoughtLikeTrucks) {
    // Exactly the price of trailer 2, so the purchase must bring the balance down to 0.
    HarnessOptions options = WithCoins(5000);
    options.Preferences->SetInt("Truck3IsLocked", 0);
    options.Preferences->SetInt("SelectedTruck", 2);
    MenuHarness game(options);
    game.OpenGarage();
    game.PressAndSettle("PlayButtonOnTruckSelection");
    game.Press("TrailerRightArrow");
    EXPECT_EQ(game.TextOf("TrailerPriceText"), "5000");
    game.PressAndSettle("BuyButtonOnTrailerSelection");
    // A greyed-out button would make the press below meaningless, so the test stops here if the
    // coins are not accepted.
    ASSERT_TRUE(game.IsInteractable("BWCBtnOnTrailerBOP"));
    EXPECT_EQ(game.TextOf("TrailerBuyOptionsText"), "Pay 5000 coins or watch a short video");
    game.Press("BWCBtnOnTrailerBOP");
    game.Settle();
    EXPECT_EQ(game.Prefs().GetInt("Currency", -1), 0);
    EXPECT_EQ(game.Prefs().GetInt("Trailer2IsLocked", 1), 0);
    EXPECT_EQ(game.Prefs().GetInt("SelectedTrailer", -1), 1);
    EXPECT_TRUE(game.IsActive("PlayButtonOnTrailerSelection"));
    EXPECT_TRUE(game.IsShut("TrailerBuyOptionsPanel"));
    EXPECT_TRUE(game.IsOpen("NewTailerUnlockMsg"));
}

} // namespace

namespace {

// Every garage button pressed in the menu's first frame, before the stand is filled (a script
// or a quick thumb): nothing happens, the coins and unlocks stay, and the menu works after.
TEST(Garage, PressesBeforeTheStandIsFilledDoNothing) {
    const char* const buttons[] = {"PlayButtonOnTruckSelection",
                                   "BuyButtonOnTruckSelection",
                                   "BWCBtnOnTruckBOP",
                                   "TruckBuyWithVideoButton",
                                   "TruckLeftArrow",
                                   "TruckRightArrow",
                                   "PlayButtonOnTrailerSelection",
                                   "BuyButtonOnTrailerSelection",
                                   "BWCBtnOnTrailerBOP",
                                   "TrailerBuyWithVideoButton",
                                   "TrailerLeftArrow",
                                   "ModeBackButton"};
    // Each button gets a game of its own, so the effect of one early press cannot hide or cause
    // that of another.
    for (const char* name : buttons) {
        SCOPED_TRACE(name);
        // More than the dearest truck costs, so an unchanged balance shows that the press was
        // ignored and not that the coins fell short.
        HarnessOptions options = WithCoins(100000);
        testsupport::GameHarness game(options);
        // Waits only until the menu scene is active and does not open the garage, so the click
        // below comes before the stand is filled.
        ASSERT_TRUE(game.AdvanceUntil([&] { return game.World().ActiveSceneName() == "MainMenu"; }, 20.0f));
        engine::GameObject* object = game.FindAny(name);
        ASSERT_NE(object, nullptr);
        object->GetComponent<engine::Button>()->Click();
        // Half a second gives any delayed effect of the press time to show before the balance and
        // locks are read.
        game.AdvanceSeconds(0.5f);
        EXPECT_EQ(options.Preferences->GetInt("Currency", 0), 100000);
        for (const char* key : {"Truck2IsLocked", "Truck5IsLocked", "Trailer2IsLocked", "Trailer3IsLocked"})
            EXPECT_NE(options.Preferences->GetInt(key, 1), 0) << key;
        // Truck one is on the stand even after an early arrow press, so the press was not kept and
        // applied later.
        EXPECT_EQ(game.IsActive("StandTruck1"), true);
        game.Press("PlayButton");
        // The menu still works if the truck panel slides to the middle of the screen, within half
        // a unit of x = 0, in at most five seconds.
        EXPECT_TRUE(game.AdvanceUntil(
            [&] {
                return std::abs(game.FindAny("TruckSelectionPanel")->GetTransform().LocalPosition.x) < 0.5f;
            },
            5.0f));
    }
}

} // namespace
