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
#include "platform/geometry/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::GameHarness;

// Width, Height and Insets are in screen pixels, not points: 915 x 2.6 gives the 2379 of the
// notched shape, and its 122, 122 and 55 are pixels too. A shape that leaves Insets out gets the
// default value, the same one that Check and the destructor put back.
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

// Each test gets its own running game, and the walks share it: a walk starts on whatever page the
// one before left open, so the steps cannot be reordered freely.
class BannerLayoutTest : public ::testing::Test {
protected:
    // The preferences go into the options before the harness is built from them, so the game finds
    // them when it starts. EXPECT_TRUE is used because the ASSERT macros return from the function,
    // which a constructor cannot do; if the menu never comes up, the test body still runs.
    BannerLayoutTest() {
        testsupport::HarnessOptions options;
        options.Preferences->SetString("IsPrivacyPolicyAccepted", "Yes");
        options.Preferences->SetInt("Truck3IsLocked", 0); // a trailer truck, for the trailer page
        Game = std::make_unique<GameHarness>(options);
        EXPECT_TRUE(Game->AdvanceUntil([this] { return Game->World().ActiveSceneName() == "MainMenu"; }, 20));
        Game->AdvanceSeconds(0.3f);
    }
    // The body runs before the members are destroyed, so Game is still alive here and can be given
    // back the plain 1920x1080 screen.
    ~BannerLayoutTest() override {
        Game->Ui().SetScreenSize(1920, 1080);
        Game->Ui().SetSafeInsets({});
    }

    // Looks at the screen as it is now at every shape; banner 0 shows everywhere after loading.
    void Check(const std::string& screen) {
        // Counts calls, not shapes: one page looked at in five shapes adds one. The last
        // expectation of the menu and level test reads the total.
        ++Screens;
        for (const ScreenShape& shape : Shapes) {
            Game->Ui().SetScreenSize(shape.Width, shape.Height);
            Game->Ui().SetSafeInsets(shape.Insets);
            // The frame has to come between setting the shape and reading rectangles, so that the
            // layout is brought up to date with the new size and insets first.
            Game->AdvanceFrames(1);
            // ElementsUnderBanners returns an empty list when no banner is on screen, so without
            // this line a page that lost its banners would pass unnoticed.
            EXPECT_FALSE(testsupport::BannersOnScreen(*Game).empty()) << screen << " at " << shape.Name;
            // ADD_FAILURE does not stop the test, so one run reports each covered element at each
            // shape instead of ending at the first.
            for (const std::string& covered : testsupport::ElementsUnderBanners(*Game))
                ADD_FAILURE() << screen << " at " << shape.Name << ": " << covered;
            for (const std::string& outside : testsupport::ElementsOutsideSafeArea(*Game))
                ADD_FAILURE() << screen << " at " << shape.Name << ": " << outside;
        }
        // The walks go on at the usual size. No frame runs here; the Settle or Press that follows
        // in a walk lets the layout catch up.
        Game->Ui().SetScreenSize(1920, 1080);
        Game->Ui().SetSafeInsets({});
    }
    // The element as drawn: its rectangle and those of its shown children, in one.
    static engine::Rect Drawn(const engine::Transform& element) {
        // Works from the element down through its children. The element's own active state is not
        // looked at, only that of the children, so a caller must pass an element that is shown.
        engine::Rect all = engine::UiLayout::ScreenRectOf(element);
        for (const engine::Transform* child : element.GetChildren())
            if (child->GetGameObject().ActiveSelf()) {
                engine::Rect part = Drawn(*child);
                // An empty part has no area to add, yet its corner would still stretch the union
                // toward wherever it lies.
                if (part.IsEmpty()) continue;
                // The union runs from the lowest to the highest corners: a 20 x 20 rectangle at
                // (10, 10) and a 10 x 10 one at (25, 5) give corners (10, 5) and (35, 30), so 25 x
                // 25. While the total is empty, the part replaces it for the same reason empty
                // parts are skipped.
                all = all.IsEmpty()
                          ? part
                          : engine::Rect::FromCorners(
                                {std::min(all.X, part.X), std::min(all.Y, part.Y)},
                                {std::max(all.Max().x, part.Max().x), std::max(all.Max().y, part.Max().y)});
            }
        return all;
    }
    // Fails on two shown elements of a pair that meet, at every shape; a pair with an element not
    // shown (a control of another control type) is passed over.
    void KeepApart(const std::string& screen, const std::vector<std::pair<const char*, const char*>>& pairs) {
        for (const ScreenShape& shape : Shapes) {
            Game->Ui().SetScreenSize(shape.Width, shape.Height);
            Game->AdvanceFrames(1);
            for (const auto& [first, second] : pairs) {
                const engine::GameObject* a = Game->World().Find(first);
                const engine::GameObject* b = Game->World().Find(second);
                if (!a || !b) continue;
                engine::Rect ra = Drawn(a->GetTransform()), rb = Drawn(b->GetTransform());
                // Meet wants more than one pixel of overlap both ways, so plates that share an
                // edge or a strip one pixel wide still count as apart. The message carries both
                // rectangles, which shows which way to move them.
                EXPECT_FALSE(testsupport::Meet(ra, rb))
                    << screen << " at " << shape.Name << ": " << first << " [" << ra.X << ", " << ra.Y << ", "
                    << ra.Width << " x " << ra.Height << "] meets " << second << " [" << rb.X << ", " << rb.Y
                    << ", " << rb.Width << " x " << rb.Height << "]";
            }
        }
        Game->Ui().SetScreenSize(1920, 1080);
    }
    void Settle(float seconds = 1.0f) { Game->AdvanceSeconds(seconds); }
    void Press(const std::string& name) {
        Game->Press(name);
        Settle();
    }
    // Fetched at each call and not kept in the fixture, because the instances belong to scenes
    // that the walks leave or load again. The result is dereferenced at once, so Menu needs the
    // menu scene and Ui the level scene.
    game::MainMenu& Menu() { return *game::MainMenu::Instance.Get(); }
    game::PlayUI& Ui() { return *game::PlayUI::Instance.Get(); }
    // The walks use this to reach panels they are about to switch on. The result is dereferenced
    // without a check, so the name must exist in the loaded scene.
    engine::GameObject& Object(const std::string& name) { return *Game->FindAny(name); }

    // Begins on the main page and must end on the loading page, since WalkTheLevel goes on by
    // pressing the Play button there.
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
        // The notice is looked at after half a second, while it is still up; the four seconds
        // after the check let it pass before the exit question is opened.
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
        // The second step to the right leaves the locked truck for the one the constructor
        // unlocked, which can be played and leads to the trailer page.
        Menu().OnTruckSelectionRightArrowButtonClicked();
        Settle();
        Press("PlayButtonOnTruckSelection");
        Check("the trailer page");
        Menu().OnTrailerSelectionRightArrowButtonClicked();
        Settle();
        Press("BuyButtonOnTrailerSelection");
        Check("the trailer's buy options");
        Press("TrailerBuyOptionsCloseButton");
        // Goes back from the trailer that is for sale to the one before it, so that the next
        // button pressed can be Play and not Buy.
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
        // A failed ASSERT leaves only this function, not the test: the rest of the level's screens
        // are skipped and WalkTheOutcomes still runs, loading the level by itself.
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
        // Each panel is switched off again before the next one is shown, so that each is judged
        // alone and none is left over the driving screen.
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
        // Cuts the remaining time down so that it runs out within the three seconds waited,
        // instead of playing the level to its end.
        Ui().LevelTime = 1;
        Settle(3);
        Check("the time is up");
        Ui().OnGetExtraTimeButtonClick();
        Settle();
        Check("the extra time offer");
        // The offers are answered with No so that the level stays loaded and the next panel can be
        // opened in it.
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
        // Cleared before the scene is loaded, so that the new level does not begin with the
        // previous one's end still set.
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
        // Failing ends the level, so completing it needs a fresh one. The feedback and reward
        // panels are then opened on top of the completed level without another load.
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

// The route arrow's place on the screen, in pixels from the lower left: its meshes' corners as
// the driving camera projects them.
engine::Rect ArrowOnScreen(engine::World& world, engine::Vector2 screen) {
    const engine::Transform& eye = world.Find("DrivingCamera")->GetTransform();
    const float fov = world.Find("DrivingCamera")->GetComponent<engine::Camera>()->FieldOfView;
    // Pixels covered by one world unit at a depth of one, from half the screen's height and half
    // the vertical field of view. At 60 degrees and 720 pixels that is 360 / 0.577, about 624, so
    // a point one unit to the right and ten ahead lands about 62 pixels right of the middle.
    const float perUnit = screen.y * 0.5f / std::tan(fov * 0.5f * 3.14159265f / 180);
    // Starts inside out, so that the first projected corner sets all four bounds.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const char* part : {"RouteArrowHead", "RouteArrowShaft"}) {
        const engine::Transform& t = world.Find(part)->GetTransform();
        for (const engine::Vertex& v :
             t.GetGameObject().GetComponent<engine::MeshRenderer>()->MeshData->Vertices) {
            engine::Vector3 d = t.TransformPoint(v.Position) - eye.Position();
            // Distance along the view direction, not straight to the point, as perspective needs.
            // The division below counts on the arrow being in front of the camera, with a depth
            // above zero.
            float depth = engine::Vector3::Dot(d, eye.Forward());
            float x = screen.x * 0.5f + engine::Vector3::Dot(d, eye.Right()) / depth * perUnit;
            float y = screen.y * 0.5f + engine::Vector3::Dot(d, eye.Up()) / depth * perUnit;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    return engine::Rect::FromCorners({x0, y0}, {x1, y1});
}

// Plates, prompts and controls of the level keep apart from one another at every shape, with
// every control type and side; and no plate or button of the HUD hides much of the route arrow.
TEST_F(BannerLayoutTest, TheLevelsPlatesPromptsAndControlsKeepApart) {
    game::GameManager& m = *game::GameManager::Instance();
    // The level and truck are chosen here by hand in place of the menu, and before the load,
    // because the scene is built from the selection.
    m.SelectedHillLevel = m.HillLevelsDataList[0].get();
    m.SelectedTruck = m.TrucksDataList[0].get();
    Game->World().LoadScene("GamePlay");
    Settle();
    Object("EnterText").SetActive(true); // as at the truck's door
    Object("EnterButton").SetActive(true);
    Settle(0.2f);
    KeepApart("at the door", {{"InstructionText", "EnterText"},
                              {"EnterText", "EnterButton"},
                              {"InstructionText", "EnterButton"},
                              {"EnterButton", "SkipButton"}});
    Press("EnterButton");
    Ui().OnStartEngineClick();
    Settle();
    game::LevelManager::Instance->ShowCargoSelectionPanel();
    Settle();
    Press("CargoSelectionPanel1Cargo0");
    Settle(5);
    // Reached only after entering, starting the engine and taking a cargo. Checked here because
    // ArrowOnScreen looks up the arrow's parts and dereferences them.
    ASSERT_TRUE(Game->IsActive("RouteArrow"));
    // Three control types on two sides give six settings, and KeepApart looks at each in five
    // shapes: 30 layouts with 20 pairs each.
    for (int type = 0; type < 3; ++type)
        for (int side = 0; side < 2; ++side) {
            Ui().OnSetControlButtonClick(type); // as the settings panel's buttons do
            Ui().OnSetControlSideButtonClick(side);
            Ui().SetControls(); // as closing the panel does
            Settle(0.2f);
            std::string screen =
                "driving, controls " + std::to_string(type) + " on side " + std::to_string(side);
            // KeepApart passes over a pair when one element is missing, so the plates shown with
            // every control type are required here; otherwise a renamed or hidden one would
            // quietly drop its pairs. Pedals, wheel and arrow buttons come and go with the type
            // and are not required.
            for (const char* shown :
                 {"GuidePanel", "SpeedPanel", "HornButton", "Gear", "TimerPlate", "StartEngineButton"})
                ASSERT_TRUE(Game->IsActive(shown)) << screen << ": " << shown;
            KeepApart(screen, {{"GuidePanel", "Gear"},
                               {"GuidePanel", "Gas"},
                               {"GuidePanel", "Brake"},
                               {"GuidePanel", "Steering"},
                               {"GuidePanel", "LeftButton"},
                               {"GuidePanel", "RightButton"},
                               {"GuidePanel", "SpeedPanel"},
                               {"GuidePanel", "MinimapFrame"},
                               {"SpeedPanel", "HornButton"},
                               {"SpeedPanel", "Gear"},
                               {"SpeedPanel", "Gas"},
                               {"SpeedPanel", "Brake"},
                               {"SpeedPanel", "Steering"},
                               {"SpeedPanel", "RightButton"},
                               {"HornButton", "Steering"},
                               {"HornButton", "CameraButton"},
                               {"TimerPlate", "SettingsButton"},
                               {"TimerPlate", "StartEngineButton"},
                               {"TimerPlate", "LeftIndicatorButton"},
                               {"TimerPlate", "MinimapFrame"}});
        }
    // Runs once, with the controls the loops left behind: type 2 on side 1.
    for (const ScreenShape& shape : Shapes) {
        Game->Ui().SetScreenSize(shape.Width, shape.Height);
        Game->AdvanceFrames(1);
        engine::Rect arrow = ArrowOnScreen(Game->World(), {float(shape.Width), float(shape.Height)});
        float area = arrow.Width * arrow.Height;
        ASSERT_GT(area, 0) << shape.Name;
        for (const engine::UiDrawItem& item : Game->Ui().DrawList()) {
            // Only images count as hiding, not texts. Those with an alpha below 0.3 let the arrow
            // show through, and canvases from order 800 up are left out.
            if (!item.AsImage || item.DrawColor.a < 0.3f || item.CanvasSortOrder >= 800) continue;
            engine::Rect hidden = testsupport::Overlap(arrow, item.ScreenRect);
            // Overlap makes a meaningful rectangle only for two that meet, so Meet is asked first.
            // Of a 100 x 80 arrow, a 20 x 40 overlap is 800 / 8000 = 0.1 and passes, while 40 x 40
            // is 0.2 and fails. Each image is judged alone; the shares are not added up. The area
            // is known to be above zero from the assertion before the loop.
            float share = testsupport::Meet(arrow, item.ScreenRect) ? hidden.Width * hidden.Height / area : 0;
            EXPECT_LT(share, 0.15f) << "at " << shape.Name << " " << item.Source->GetGameObject().Name
                                    << " hides " << share * 100 << "% of the route arrow";
        }
    }
    Game->Ui().SetScreenSize(1920, 1080);
}

TEST_F(BannerLayoutTest, NoButtonOrTextOfTheMenuOrTheLevelLiesUnderAShownBanner) {
    WalkTheMenu();
    WalkTheLevel();
    WalkTheOutcomes();
    // A full run looks at 15 menu screens, 13 in the level and 4 outcomes, 32 in all. If the level
    // scene never loads, only 15 + 4 = 19 are left and this fails as well.
    EXPECT_GE(Screens, 20);
}

} // namespace
