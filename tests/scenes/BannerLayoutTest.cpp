// Every page, overlay and panel of the menu and the level, at the screen shapes players have,
// keeps its buttons and texts out of the banners the game shows with it, and on a phone with a
// notch and a home bar out from under them.

#include "BannerOverlap.h"
#include "GameHarness.h"

#include "core/GameManager.h"
#include "frontend/MainMenu.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"

#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testsupport::GameHarness;

struct ScreenShape {
    const char* Name;
    int Width, Height;
    engine::ScreenInsets Insets{};
};
// The last: a 915x412 phone at 2.6 pixels a point, a notch on the left, rounded corners on the
// right and a home bar at the bottom, as its browser reports them in landscape.
const ScreenShape Shapes[] = {{"1280x720", 1280, 720},
                              {"16:9 1920x1080", 1920, 1080},
                              {"19.5:9 915x412", 915, 412},
                              {"4:3 1024x768", 1024, 768},
                              {"notched 2379x1071", 2379, 1071, {122, 122, 55, 0}}};

class BannerLayoutTest : public ::testing::Test {
protected:
    BannerLayoutTest() {
        testsupport::HarnessOptions options;
        options.Preferences->SetString("IsPrivacyPolicyAccepted", "Yes");
        options.Preferences->SetInt("Truck3IsLocked", 0); // a trailer truck, for the trailer page
        Game = std::make_unique<GameHarness>(options);
        EXPECT_TRUE(Game->AdvanceUntil([this] { return Game->World().ActiveSceneName() == "MainMenu"; }, 20));
        Game->AdvanceSeconds(0.3f);
    }
    ~BannerLayoutTest() override {
        Game->Ui().SetScreenSize(1920, 1080);
        Game->Ui().SetSafeInsets({});
    }

    // Looks at the screen as it is now at every shape; banner 0 shows everywhere after loading.
    void Check(const std::string& screen) {
        ++Screens;
        for (const ScreenShape& shape : Shapes) {
            Game->Ui().SetScreenSize(shape.Width, shape.Height);
            Game->Ui().SetSafeInsets(shape.Insets);
            Game->AdvanceFrames(1);
            EXPECT_FALSE(testsupport::BannersOnScreen(*Game).empty()) << screen << " at " << shape.Name;
            for (const std::string& covered : testsupport::ElementsUnderBanners(*Game))
                ADD_FAILURE() << screen << " at " << shape.Name << ": " << covered;
            for (const std::string& outside : testsupport::ElementsOutsideSafeArea(*Game))
                ADD_FAILURE() << screen << " at " << shape.Name << ": " << outside;
        }
        Game->Ui().SetScreenSize(1920, 1080);
        Game->Ui().SetSafeInsets({});
    }
    void Settle(float seconds = 1.0f) { Game->AdvanceSeconds(seconds); }
    void Press(const std::string& name) {
        Game->Press(name);
        Settle();
    }
    game::MainMenu& Menu() { return *game::MainMenu::Instance.Get(); }
    game::PlayUI& Ui() { return *game::PlayUI::Instance.Get(); }
    engine::GameObject& Object(const std::string& name) { return *Game->FindAny(name); }

    void WalkTheMenu() {
        Check("the main page");
        Press("SettingsButton");
        Check("the settings");
        Press("SettingsBackButton");
        Press("FreeCoinsButton");
        Check("the free coins offer");
        Press("FreeCoinsNoButton");
        Menu().ShowObjectWithScale(Object("RewardedInterPanel"));
        Settle();
        Check("the rewarded video offer");
        Menu().HideObjectWithScale(Object("RewardedInterPanel"));
        Settle();
        Menu().ShowNotificationWithScale(*Menu().NoAdAvailableMsg);
        Settle(0.5f);
        Check("the no-ad notice");
        Settle(4);
        Press("ExitButton");
        Check("the exit question");
        Press("ExitNoButton");

        Press("PlayButton");
        Check("the truck page");
        Menu().OnTruckSelectionRightArrowButtonClicked();
        Settle();
        Check("the truck page with a locked truck");
        Press("BuyButtonOnTruckSelection");
        Check("the truck's buy options");
        Press("TruckBuyOptionsCloseButton");
        Menu().OnTruckSelectionRightArrowButtonClicked();
        Settle();
        Press("PlayButtonOnTruckSelection");
        Check("the trailer page");
        Menu().OnTrailerSelectionRightArrowButtonClicked();
        Settle();
        Press("BuyButtonOnTrailerSelection");
        Check("the trailer's buy options");
        Press("TrailerBuyOptionsCloseButton");
        Menu().OnTrailerSelectionLeftArrowButtonClicked();
        Settle();
        Press("PlayButtonOnTrailerSelection");
        Check("the mode page");
        Press("OffroadModeButton");
        Settle(5);
        Check("the offroad levels");
        Press("OffroadLevelsBackButton");
        Press("HillModeButton");
        Settle(5);
        Check("the hill levels");
        Menu().OnHillLevelButtonClicked(1);
        Settle();
        Check("the loading page");
    }

    void WalkTheLevel() {
        Settle(6);
        Press("PlayButtonOnLoading");
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->World().ActiveSceneName() == "GamePlay"; }, 10));
        Settle();
        Check("on foot");
        Press("SkipButton");
        Check("in the seat");
        Ui().OnStartEngineClick();
        Settle();
        Check("the coupling instruction");
        game::LevelManager::Instance->ShowCargoSelectionPanel();
        Settle();
        for (const char* panel : {"CargoSelectionPanel1", "CargoSelectionPanel2", "CargoSelectionPanel3"}) {
            Object(panel).SetActive(true);
            Check(panel);
            Object(panel).SetActive(false);
        }
        Ui().LoadingCargo();
        Settle(5);
        Check("driving");
        Ui().OnPauseButtonClicked();
        Settle();
        Check("the pause panel");
        Ui().OnResumeButtonClicked();
        Settle();
        Ui().OnSettingsButtonClick();
        Settle();
        Check("the settings");
        Ui().OnBackFromSettingsButtonClick();
        Settle();
        Ui().LevelTime = 1;
        Settle(3);
        Check("the time is up");
        Ui().OnGetExtraTimeButtonClick();
        Settle();
        Check("the extra time offer");
        Ui().OnExtraTimeYesOnNoButtonClick("No");
        Settle();
        Ui().OnSkipLevelButtonClick();
        Settle();
        Check("the skip offer");
        Ui().OnSkipLevelYesOnNoButtonClick("No");
        Settle();
        Ui().ShowNoAdAvailableMsg();
        Settle(0.3f);
        Check("the no-ad notice");
    }

    void Replay() {
        game::GameManager::Instance()->IsGameEnded = false;
        Game->World().LoadScene("GamePlay");
        Settle();
        if (Game->IsActive("SkipButton")) Press("SkipButton"); // skipped for good the first time
    }

    void WalkTheOutcomes() {
        Replay();
        Ui().LevelFail();
        Settle(3);
        Check("the level failed");
        Replay();
        Ui().ShowLevelComplete();
        Settle(4);
        Check("the level complete");
        Ui().ShowFeedbackPanel();
        Settle();
        Check("the feedback question");
        Ui().OnCloseFeedbackButtonClick();
        Settle();
        Ui().ShowRewardPanel();
        Settle();
        Check("the reward offer");
    }

    std::unique_ptr<GameHarness> Game;
    int Screens = 0;
};

TEST_F(BannerLayoutTest, NoButtonOrTextOfTheMenuOrTheLevelLiesUnderAShownBanner) {
    WalkTheMenu();
    WalkTheLevel();
    WalkTheOutcomes();
    EXPECT_GE(Screens, 20);
}

} // namespace
