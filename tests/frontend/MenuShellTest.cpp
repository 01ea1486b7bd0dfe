// The menu's pages, cameras, back buttons, exit question, notifications and links, played
// through the menu scene as a player does.

#include "MenuHarness.h"

#include "core/SoundManager.h"

#include "platform/app/RecordingAppServices.h"
#include "vehicles/MobileInput.h"

#include <functional>

using testsupport::HarnessOptions;
using testsupport::MenuHarness;

namespace {

// Counts the button clicks since the game started and skips other clips. Tests take the count
// first and compare against it, so earlier presses do not matter.
int Clicks(MenuHarness& game) {
    int clicks = 0;
    for (const auto& voice : game.Audio().Played())
        if (voice.Clip == "ButtonClick") ++clicks;
    return clicks;
}

// A saved game whose selected truck is truck 3 (it pulls a trailer), unlocked.
HarnessOptions WithTrailerTruck() {
    HarnessOptions options = MenuHarness::Options();
    options.Preferences->SetInt("Truck3IsLocked", 0);
    // The selection counts from 0, so 2 means truck 3, while the lock key above uses the truck's
    // own number.
    options.Preferences->SetInt("SelectedTruck", 2);
    return options;
}

TEST(MenuShell, OpensOnTheMainPageWithTheAnimatedCameraCoinsAndSavedTruck) {
    MenuHarness game;
    EXPECT_EQ(game.PageOnScreen(), "MainMenuPanel");
    EXPECT_EQ(game.CameraOn(), "AnimatedCamera");
    EXPECT_EQ(game.TextOf("TotalCoins"), "100");
    EXPECT_EQ(game.World().Time.TimeScale, 1.0f);
    // Shut means scaled down to nothing, not inactive, which is why these go through IsShut and
    // not IsActive.
    for (const char* overlay : {"TruckBuyOptionsPanel", "TrailerBuyOptionsPanel", "FreeCoinsPanel",
                                "SettingsPanel", "RewardedInterPanel"})
        EXPECT_TRUE(game.IsShut(overlay)) << overlay;
    // The first truck has index 0, and -1 means that no trailer is shown.
    EXPECT_EQ(game.TruckOnStand(), 0);
    EXPECT_EQ(game.TrailerOnStand(), -1);
    EXPECT_EQ(game.World().Service<game::MobileInput>().Target(), nullptr)
        << "the garage's show trucks are not driven by the keys";
}

TEST(MenuShell, EveryForwardStepShowsItsPageAndCamera) {
    struct Step {
        const char* Button;
        const char* Page;
        const char* Camera;
    };
    // Truck 3 pulls a trailer, so its way passes the trailer page.
    const Step steps[] = {
        {"PlayButton", "TruckSelectionPanel", "RotatingCamera"},
        {"PlayButtonOnTruckSelection", "TrailerSelectionPanel", "RotatingCamera"},
        {"PlayButtonOnTrailerSelection", "ModeSelectionPanel", "AnimatedCamera"},
        {"OffroadModeButton", "OffroadLevelsPanel", "AnimatedCamera"},
        {"OffroadLevel1", "LoadingPanel", "AnimatedCamera"},
    };
    // A solo truck would skip the trailer page, and the second step would then find the mode page.
    MenuHarness game(WithTrailerTruck());
    for (const Step& step : steps) {
        game.PressAndSettle(step.Button);
        game.AdvanceSeconds(1.2f); // the play button's interstitial, when there is one
        EXPECT_EQ(game.PageOnScreen(), step.Page) << "after " << step.Button;
        EXPECT_EQ(game.CameraOn(), step.Camera) << "after " << step.Button;
    }
}

TEST(MenuShell, BackButtonsReturnToThePageTheyCameFrom) {
    struct Row {
        const char* Name;
        // Leads a newly started game to the page whose back button is tried, so a row does not
        // depend on the rows before it.
        std::function<void(MenuHarness&)> Reach; // from the main page
        const char* BackButton;
        const char* Page;
        const char* Camera;
        int Truck, Trailer; // on the stand after the back: catalogue index or -1
    };
    auto hillLevels = [](MenuHarness& g) {
        g.OpenModePage();
        g.PressAndSettle("HillModeButton");
    };
    auto offroadLevels = [](MenuHarness& g) {
        g.OpenModePage();
        g.PressAndSettle("OffroadModeButton");
    };
    // These rows use the truck of a fresh save, which pulls no trailer, so the back button of the
    // mode page leads directly to the trucks. The trailer way has a test of its own.
    const Row rows[] = {
        {"TruckSelection", [](MenuHarness& g) { g.OpenGarage(); }, "TruckBackButton", "MainMenuPanel",
         "AnimatedCamera", 0, -1},
        {"ModeSelection with a solo truck", [](MenuHarness& g) { g.OpenModePage(); }, "ModeBackButton",
         "TruckSelectionPanel", "RotatingCamera", 0, -1},
        {"LevelSelection after hill", hillLevels, "HillLevelsBackButton", "ModeSelectionPanel",
         "AnimatedCamera", 0, -1},
        {"LevelSelection after offroad", offroadLevels, "OffroadLevelsBackButton", "ModeSelectionPanel",
         "AnimatedCamera", 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // A new game for each row, because each Reach function expects to start on the main page.
        MenuHarness game;
        row.Reach(game);
        game.PressAndSettle(row.BackButton);
        EXPECT_EQ(game.PageOnScreen(), row.Page);
        EXPECT_EQ(game.CameraOn(), row.Camera);
        EXPECT_EQ(game.TruckOnStand(), row.Truck);
        EXPECT_EQ(game.TrailerOnStand(), row.Trailer);
    }
}

TEST(MenuShell, BackWithATrailerTruckGoesThroughTheTrailerPage) {
    MenuHarness game(WithTrailerTruck());
    game.OpenModePage();
    // The rest of the test is about the way back, so it stops here if the way forward did not
    // arrive.
    ASSERT_EQ(game.PageOnScreen(), "ModeSelectionPanel");
    game.PressAndSettle("ModeBackButton");
    EXPECT_EQ(game.PageOnScreen(), "TrailerSelectionPanel");
    EXPECT_EQ(game.CameraOn(), "RotatingCamera");
    EXPECT_EQ(game.TrailerOnStand(), 0) << "the selected trailer is back on the stand";
    // Truck and trailer swap places on the stand with the page: the trailer page shows the trailer
    // alone and the truck page, below, the truck alone.
    EXPECT_EQ(game.TruckOnStand(), -1);

    game.PressAndSettle("TrailerBackButton");
    EXPECT_EQ(game.PageOnScreen(), "TruckSelectionPanel");
    EXPECT_EQ(game.CameraOn(), "RotatingCamera");
    // Index 2 is truck 3, so the saved choice survives the way there and back.
    EXPECT_EQ(game.TruckOnStand(), 2);
    EXPECT_EQ(game.TrailerOnStand(), -1);
}

TEST(MenuShell, SettingsBackShrinksThePanelAndHidesTheBanner) {
    MenuHarness game;
    game.PressAndSettle("SettingsButton");
    EXPECT_TRUE(game.IsOpen("SettingsPanel"));
    // One banner is on screen in the menu already and the open panel adds a second. Going back may
    // remove only the second.
    EXPECT_EQ(game.AdNetwork().BannersOnScreen().size(), 2u);
    game.PressAndSettle("SettingsBackButton");
    EXPECT_TRUE(game.IsShut("SettingsPanel"));
    EXPECT_EQ(game.AdNetwork().BannersOnScreen().size(), 1u) << "banner 0 stays";
    EXPECT_EQ(game.PageOnScreen(), "MainMenuPanel");
}

TEST(MenuShell, ABackValueOutsideTheTableOnlyClicks) {
    MenuHarness game;
    game.OpenGarage();
    int clicks = Clicks(game);
    // The lookup is exact: a different case, an unknown name, an empty string and a trailing space
    // all miss the table, though two of them are close to real values.
    for (const char* value : {"truckselection", "Garage", "", "Settings "}) {
        // Called directly, so that strings other than the buttons' own can be passed.
        game.Menu().OnBackButtonClicked(value);
        game.Settle();
        // Checked after settling, so a slide that started by mistake would have had time to finish
        // and show.
        EXPECT_EQ(game.PageOnScreen(), "TruckSelectionPanel") << '"' << value << '"';
        EXPECT_EQ(game.CameraOn(), "RotatingCamera") << '"' << value << '"';
    }
    EXPECT_EQ(Clicks(game), clicks + 4);
}

TEST(MenuShell, ExitNoReturnsAndHidesTheBannerExitYesQuits) {
    MenuHarness game;
    game.PressAndSettle("ExitButton");
    EXPECT_EQ(game.PageOnScreen(), "ExitPanel");
    EXPECT_EQ(game.AdNetwork().BannersOnScreen().size(), 2u);
    game.PressAndSettle("ExitNoButton");
    EXPECT_EQ(game.PageOnScreen(), "MainMenuPanel");
    EXPECT_EQ(game.AdNetwork().BannersOnScreen().size(), 1u);
    EXPECT_FALSE(game.App().QuitRequested());

    game.PressAndSettle("ExitButton");
    // Counted just before the press, so an ad shown earlier in the session does not affect the
    // comparison.
    int interstitials = game.AdNetwork().OpenedCount(engine::AdKind::Interstitial);
    // No settling after this press: the request to quit has to be there at once.
    game.Press("ExitYesButton");
    EXPECT_TRUE(game.App().QuitRequested()) << "no second question";
    EXPECT_EQ(game.AdNetwork().OpenedCount(engine::AdKind::Interstitial), interstitials) << "and no ad";
}

// The first message hides at 2 s and the second is shown at 1.3 s. Its own two seconds would last
// until 3.3 s, but the hide of the first closes the shared panel and both messages, so all is shut
// at 2.1 s.
TEST(MenuShell, NotificationsShowForTwoSecondsAndTheFirstHideClosesBoth) {
    MenuHarness game;
    game::MainMenu& menu = game.Menu();
    menu.ShowNotificationWithScale(*menu.CoinsMsg);
    // Time for the message to grow to full scale, which IsOpen requires.
    game.AdvanceSeconds(0.3f);
    EXPECT_TRUE(game.IsActive("NotificationsPanel"));
    EXPECT_TRUE(game.IsOpen("CoinsMsg"));
    game.AdvanceSeconds(1.0f);
    menu.ShowNotificationWithScale(*menu.NewTruckUnlockMsg); // 1.3 s after the first
    game.AdvanceSeconds(0.3f);
    EXPECT_TRUE(game.IsOpen("CoinsMsg"));
    EXPECT_TRUE(game.IsOpen("NewTruckUnlockMsg"));
    game.AdvanceSeconds(0.5f); // 2.1 s after the first
    EXPECT_FALSE(game.IsActive("NotificationsPanel"));
    EXPECT_TRUE(game.IsShut("CoinsMsg"));
    EXPECT_TRUE(game.IsShut("NewTruckUnlockMsg")) << "closed by the first one's hide";
}

TEST(MenuShell, RateUsOpensTheStorePageAndThePrivacyButtonThePolicy) {
    MenuHarness game;
    int clicks = Clicks(game);
    game.Press("RateUsButton");
    game.Press("GdprButton");
    ASSERT_EQ(game.AppServices().OpenedUrls().size(), 2u);
    EXPECT_EQ(game.AppServices().OpenedUrls()[0], "market://details?id=com.example.cargotruck");
    // Without this check the comparison below would also hold if the link and the opened address
    // were both empty.
    EXPECT_FALSE(game.Manager().PrivacyLink.empty());
    EXPECT_EQ(game.AppServices().OpenedUrls()[1], game.Manager().PrivacyLink);
    EXPECT_EQ(Clicks(game), clicks + 2);
    // The privacy button and this handler are separate: the button opened the policy above, while
    // this call adds a click and no address.
    game.Menu().OnGdprClick(); // the notice's own operation still only clicks
    EXPECT_EQ(game.AppServices().OpenedUrls().size(), 2u);
    EXPECT_EQ(Clicks(game), clicks + 3);
}

TEST(MenuShell, ARewardPaidInTheMenuShowsInTheCoinLabelWithinAFrame) {
    MenuHarness game;
    // Adds to the balance instead of replacing it: the 100 coins of a fresh save and 250 more make
    // the 350 expected below.
    game.Manager().UpdateCurrencyStatus(250);
    game.AdvanceFrames(1);
    EXPECT_EQ(game.TextOf("TotalCoins"), "350");
    // The flag tells the menu that the balance has changed. The menu clears it after updating the
    // label, so that it does not redo the work in later frames.
    EXPECT_FALSE(game.Manager().IsCurrencyUpdated);
}

TEST(MenuShell, ComingHomeFromALevelOpensTheGarageAndTheCoinOffer) {
    MenuHarness game;
    // Set before the load, because the menu reads the flag as it opens. It is cleared once used,
    // so the next ordinary visit starts on the main page again.
    game.Manager().IsHomeButtonClicked = true;
    game.World().LoadScene("MainMenu");
    // Two frames are enough for the flag and the camera. The page slide and the offer's growth
    // take longer and are checked after settling.
    game.AdvanceFrames(2);
    EXPECT_FALSE(game.Manager().IsHomeButtonClicked);
    EXPECT_EQ(game.CameraOn(), "RotatingCamera");
    game.Settle();
    EXPECT_EQ(game.PageOnScreen(), "TruckSelectionPanel");
    EXPECT_TRUE(game.IsOpen("RewardedInterPanel"));
    auto* sound = game::SoundManager::Instance();
    EXPECT_FLOAT_EQ(sound->BackgroundLoop->Volume, 0.6f);
}

} // namespace
