// What the player operates while driving besides pedals and steering: the controls' layout per
// type and side, the four cameras, headlights, horn, the gear lever's beep and the indicators.

#include "LevelFixture.h"

#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "vehicles/MobileInput.h"

namespace {

using Indicators = game::TruckController::Indicators;

// Each test starts a fresh run with Play(), since the world, the truck and the HUD exist only
// after it, and boards with IntoTheTruck() once it needs the driving HUD. It then operates a
// control through a button press, a key or the lever's value, and checks both the truck or sound
// and what the HUD shows.
class DrivingControlsTest : public testsupport::LevelFixture {
protected:
    // Looked up on each call, because Play() replaces the whole world and a reference kept from an
    // earlier run would dangle.
    game::MobileInput& Input() { return Game->World().Service<game::MobileInput>(); }
    // Reads the sound manager's shared source, so it tells whether the beep is heard and not which
    // gear the truck is in.
    bool Beeping() { return game::SoundManager::Instance()->BeepSound->IsPlaying(); }
};

struct LayoutCase {
    // The numbers go into the stored settings as they are. Values outside the known types and
    // sides are allowed, to show that they move nothing.
    int Type, Side;
    std::vector<std::string> Moved; // controls at the placeholders of that layout
    // The test body compares this only with the two tilt values, to choose the brake's place. For
    // the other controls Side decides.
    const char* Where;              // "Left", "Right", "TiltLeft", "TiltRight" or "" (nothing moves)
};

class ControlLayout : public DrivingControlsTest, public ::testing::WithParamInterface<LayoutCase> {};

// The controls start on the right-hand layout's places, then the stored setting places them.
TEST_P(ControlLayout, PlacesTheControlsForTheStoredTypeAndSide) {
    const LayoutCase& c = GetParam();
    Play({});
    IntoTheTruck();
    game::PlayUI& ui = Ui();
    std::map<std::string, game::PlayUI::RectRef> controls = {{"Gas", ui.Gas},
                                                             {"Brake", ui.Brake},
                                                             {"Gear", ui.Gear},
                                                             {"Steering", ui.Steering},
                                                             {"RightButton", ui.RightButton},
                                                             {"LeftButton", ui.LeftButton}};
    // The known starting places, under the same names as the controls. They are also what a
    // control is compared with when its case says it must not move.
    std::map<std::string, game::PlayUI::RectRef> right = {
        {"Gas", ui.GasPositionInRightControl},
        {"Brake", ui.BrakePositionInRightControl},
        {"Gear", ui.GearPositionInRightControl},
        {"Steering", ui.SteeringPositionInRightControl},
        {"RightButton", ui.RightButtonPositionInRightControl},
        {"LeftButton", ui.LeftButtonPositionInRightControl}};
    // Without this common start, a control that stays put could not be told from one that was
    // placed.
    for (auto& [name, control] : controls)
        game::PlayUI::ChangeControlSide(*control, *right[name]);
    // Both settings must be stored before SetControls(), which takes no arguments and places the
    // controls by what is stored.
    Manager().UpdateControlType(c.Type);
    Manager().UpdateControlSide(c.Side);
    ui.SetControls();
    // Anchors and pivot are compared as well as the position: two rectangles can coincide on this
    // canvas and still drift apart on one of another size.
    auto at = [](const engine::RectTransform& a, const engine::RectTransform& b) {
        return a.AnchorMin == b.AnchorMin && a.AnchorMax == b.AnchorMax && a.Pivot == b.Pivot &&
               engine::Vector3::Distance(a.GetTransform().Position(), b.GetTransform().Position()) < 0.01f;
    };
    // Only the brake has places of its own for tilt; the gas shares the ordinary ones. For type 2,
    // side 1 the brake belongs at BrakePositionInTiltRightControl and the gas at
    // GasPositionInRightControl.
    std::map<std::string, game::PlayUI::RectRef> target = {
        {"Gas", c.Side == 0 ? ui.GasPositionInLeftControl : ui.GasPositionInRightControl},
        {"Brake", std::string(c.Where) == "TiltLeft"    ? ui.BrakePositionInTiltLeftControl
                  : std::string(c.Where) == "TiltRight" ? ui.BrakePositionInTiltRightControl
                  : c.Side == 0                         ? ui.BrakePositionInLeftControl
                                                        : ui.BrakePositionInRightControl},
        {"Gear", c.Side == 0 ? ui.GearPositionInLeftControl : ui.GearPositionInRightControl},
        {"Steering", c.Side == 0 ? ui.SteeringPositionInLeftControl : ui.SteeringPositionInRightControl},
        {"RightButton",
         c.Side == 0 ? ui.RightButtonPositionInLeftControl : ui.RightButtonPositionInRightControl},
        {"LeftButton",
         c.Side == 0 ? ui.LeftButtonPositionInLeftControl : ui.LeftButtonPositionInRightControl}};
    for (auto& [name, control] : controls) {
        // A control the case doesn't name must still be on its right-hand place, even when the
        // left side is chosen. For type 2, side 0 the gas and brake go left while the steering,
        // gear and arrows stay.
        bool moved = std::find(c.Moved.begin(), c.Moved.end(), name) != c.Moved.end();
        if (moved) {
            EXPECT_TRUE(at(*control, *target[name])) << name << " placed";
        } else {
            EXPECT_TRUE(at(*control, *right[name])) << name << " stays where it was";
        }
    }
}

const std::vector<std::string> All = {"Gas", "Brake", "Gear", "Steering", "RightButton", "LeftButton"};
// Types 0 and 1 move all six controls and type 2 only the pedals. The last three cases hold an
// unknown type (3 or -1) or an unknown side (2), and there nothing may move.
INSTANTIATE_TEST_SUITE_P(Settings, ControlLayout,
                         ::testing::Values(LayoutCase{0, 0, All, "Left"}, LayoutCase{1, 0, All, "Left"},
                                           LayoutCase{1, 1, All, "Right"},
                                           LayoutCase{2, 0, {"Gas", "Brake"}, "TiltLeft"},
                                           LayoutCase{2, 1, {"Gas", "Brake"}, "TiltRight"},
                                           LayoutCase{3, 0, {}, ""}, LayoutCase{0, 2, {}, ""},
                                           LayoutCase{-1, 1, {}, ""}));

TEST_F(DrivingControlsTest, OnEitherSideTheLeftArrowStaysLeftOfTheRightArrow) {
    Play({});
    IntoTheTruck();
    // Side 0 comes round again at the end, so that whatever side 1 changed has to be undone too.
    for (int side : {0, 1, 0}) {
        SCOPED_TRACE(side);
        Manager().UpdateControlType(0);
        Manager().UpdateControlSide(side);
        Ui().SetControls();
        // Takes the centre of the laid-out rectangle on the canvas, so controls with different
        // anchors and pivots can be compared.
        auto x = [](const game::PlayUI::RectRef& control) {
            return engine::UiLayout::Of(control->GetTransform()).CanvasRect().Center().x;
        };
        const float left = x(Ui().LeftButton), right = x(Ui().RightButton), gas = x(Ui().Gas);
        EXPECT_LT(left, right);
        // One comparison covers both sides: with side 0 the right arrow must lie left of the gas
        // pedal, with side 1 it must not.
        EXPECT_EQ(right < gas, side == 0) << "the arrows on the chosen side, the pedals on the other";
    }
}

TEST_F(DrivingControlsTest, FourCameraPressesCycleDriverOnBodyTopAndBackToTheChaseCamera) {
    Play({});
    IntoTheTruck();
    // The camera expected after each press. The level starts on DrivingCamera, so that one comes
    // last and closes the circle.
    const std::vector<std::string> order = {"DriverCamera", "OnBodyCamera", "TopCamera", "DrivingCamera"};
    EXPECT_TRUE(Game->IsActive("DrivingCamera"));
    for (const std::string& expected : order) {
        ASSERT_TRUE(Game->Press("CameraButton"));
        // All four are checked after every press, so a camera left on beside the new one fails as
        // well.
        for (const char* camera : {"DrivingCamera", "DriverCamera", "OnBodyCamera", "TopCamera"})
            EXPECT_EQ(Game->IsActive(camera), expected == camera) << "after " << expected << ": " << camera;
    }
    EXPECT_TRUE(Ui().IsMainCameraOn);
}

TEST_F(DrivingControlsTest, HeadlightsSwitchOnAndOffWithTheButtonsFace) {
    Play({.Level = 4});
    IntoTheTruck();
    EXPECT_FALSE(Truck().Headlights->ActiveSelf());
    // The two button objects are named for what pressing them does: HeadlightsOn shows while the
    // lights are off, and HeadlightsOff takes its place once they are on.
    ASSERT_TRUE(Game->Press("HeadlightsOn"));
    EXPECT_TRUE(Truck().Headlights->ActiveSelf());
    EXPECT_TRUE(Game->IsActive("HeadlightsOff"));
    EXPECT_FALSE(Game->IsActive("HeadlightsOn"));
    ASSERT_TRUE(Game->Press("HeadlightsOff"));
    EXPECT_FALSE(Truck().Headlights->ActiveSelf());
    EXPECT_TRUE(Game->IsActive("HeadlightsOn"));
    EXPECT_FALSE(Ui().IsHeadlightsOn);
}

// The keys for the headlights and the camera (L and C on the desktop press these dashboard
// buttons) do what the HUD's buttons do, and only while those could be clicked: not on foot,
// not under the pause panel.
TEST_F(DrivingControlsTest, HeadlightsAndCameraKeysWorkTheHudsButtonsWhileDriving) {
    Play({.Level = 4});
    using game::DashboardButton;
    // These two presses must leave no trace. Had they counted, the same presses after boarding
    // would switch the lights off again and bring up OnBodyCamera instead of DriverCamera.
    Input().Press(DashboardButton::Headlights);
    Input().Press(DashboardButton::Camera);
    EXPECT_FALSE(Ui().IsHeadlightsOn) << "on foot";
    EXPECT_TRUE(Ui().IsMainCameraOn) << "on foot";
    IntoTheTruck();
    Input().Press(DashboardButton::Headlights);
    EXPECT_TRUE(Truck().Headlights->ActiveSelf());
    EXPECT_TRUE(Game->IsActive("HeadlightsOff")) << "the button's face follows";
    Input().Press(DashboardButton::Camera);
    EXPECT_TRUE(Game->IsActive("DriverCamera"));
    EXPECT_FALSE(Game->IsActive("DrivingCamera"));
    Ui().OnPauseButtonClicked();
    Game->AdvanceSeconds(2);
    Input().Press(DashboardButton::Headlights);
    Input().Press(DashboardButton::Camera);
    EXPECT_TRUE(Ui().IsHeadlightsOn) << "under the pause panel";
    EXPECT_TRUE(Ui().IsDriverCameraOn) << "under the pause panel";
    Ui().OnResumeButtonClicked();
    Game->AdvanceFrames(2);
    // One step on from the state before the pause: lights on to off, DriverCamera to OnBodyCamera.
    // Had the presses under the panel counted, the lights would now come on and the camera would
    // be TopCamera.
    Input().Press(DashboardButton::Headlights);
    Input().Press(DashboardButton::Camera);
    EXPECT_FALSE(Truck().Headlights->ActiveSelf());
    EXPECT_TRUE(Game->IsActive("OnBodyCamera"));
}

TEST_F(DrivingControlsTest, TheHornSoundsWhileHeld) {
    Play({});
    IntoTheTruck();
    engine::GameObject* horn = Game->Find("HornButton");
    ASSERT_NE(horn, nullptr);
    auto* pointer = horn->GetComponent<engine::PointerEvents>();
    auto* sound = horn->GetComponent<engine::AudioSource>();
    pointer->PointerUp(); // a release without a press
    EXPECT_FALSE(sound->IsPlaying());
    pointer->PointerDown();
    // The wait shows that the sound lasts as long as the press, not just for its first frame.
    Game->AdvanceSeconds(2);
    EXPECT_TRUE(sound->IsPlaying()) << "held for two seconds";
    pointer->PointerUp();
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(DrivingControlsTest, TheHornKeySoundsOnlyWhileDriving) {
    Play({});
    // The key is not released before boarding, so the check below also covers a press carried over
    // from the walk to the truck.
    Ui().OnHornKey(true); // on foot, the horn's button hidden
    IntoTheTruck();
    auto* sound = Game->Find("HornButton")->GetComponent<engine::AudioSource>();
    EXPECT_FALSE(sound->IsPlaying()) << "held on foot";
    Ui().OnHornKey(true);
    Game->AdvanceSeconds(1);
    EXPECT_TRUE(sound->IsPlaying()) << "held in the truck";
    // Silence here matters for the pause below: a sound heard there could then come only from the
    // new press.
    Ui().OnHornKey(false);
    EXPECT_FALSE(sound->IsPlaying());
    Ui().OnPauseKey();
    Ui().OnHornKey(true);
    EXPECT_FALSE(sound->IsPlaying()) << "paused";
}

// The lever's value runs from 0 for drive through neutral, here 0.3 and 0.5, to reverse at 0.9 and
// above. Each change of position has to reach the beep, the truck's gear and the HUD's markers
// together.
TEST_F(DrivingControlsTest, TheGearLeverBeepsInReverseOnly) {
    Play({});
    IntoTheTruck();
    auto& gear = Input().Gear;
    gear.SetValue(0.3f); // neutral
    EXPECT_FALSE(Beeping());
    gear.SetValue(0.9f); // reverse
    EXPECT_TRUE(Beeping());
    EXPECT_EQ(Truck().Truck()->CurrentGear(), game::Drivetrain::ReverseGear);
    EXPECT_TRUE(Ui().GearReverseMarker->ActiveSelf());
    EXPECT_FALSE(Ui().GearDriveMarker->ActiveSelf());
    gear.SetValue(0.95f); // still reverse: nothing changes
    EXPECT_TRUE(Beeping());
    gear.SetValue(0.5f); // neutral
    EXPECT_FALSE(Beeping());
    EXPECT_TRUE(Truck().Truck()->NeutralGear);
    EXPECT_TRUE(Ui().GearNeutralMarker->ActiveSelf());
    gear.SetValue(0.9f);
    Ui().OnPauseButtonClicked();
    Game->AdvanceSeconds(2);
    EXPECT_TRUE(Beeping()) << "a truck paused in reverse keeps beeping";
    // The level is still paused here, so the lever must also work under the pause panel.
    gear.SetValue(0);
    EXPECT_FALSE(Beeping());
    EXPECT_TRUE(Ui().GearDriveMarker->ActiveSelf());
}

// The lever lives as long as the game; each level screen's listener goes with its screen.
TEST_F(DrivingControlsTest, ReloadingTheLevelLeavesNoListenerOnTheGearLever) {
    Play({});
    // Counted with one level screen loaded, as the measure for every later count.
    const int perLevel = Input().Gear.ListenerCount();
    // A listener left behind by each load would add up to 25 too many by the end.
    for (int load = 0; load < 25; ++load) {
        // The old screen may still be there just after LoadScene(). With its time at -1, a time
        // above 0 can come only from the new screen, so the wait below can't end early.
        Ui().LevelTime = -1; // a new screen sets the level's time again
        Game->World().LoadScene("GamePlay");
        // Instance is tested first because Ui() dereferences it, and it may be null between two
        // screens.
        ASSERT_TRUE(Game->AdvanceUntil([&] { return game::PlayUI::Instance && Ui().LevelTime > 0; }, 2));
    }
    EXPECT_EQ(Input().Gear.ListenerCount(), perLevel);
    IntoTheTruck();
    Input().Gear.SetValue(1);
    EXPECT_TRUE(Beeping()) << "the new screen's listener still hears the lever";
    Input().Gear.SetValue(0);
    Game->World().LoadScene("MainMenu");
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->World().ActiveSceneName() == "MainMenu"; }, 2));
    // One fewer means that exactly the level screen's own listener went, and any others on the
    // lever stayed.
    EXPECT_EQ(Input().Gear.ListenerCount(), perLevel - 1) << "the menu has no level screen listening";
}

TEST_F(DrivingControlsTest, ALeverLeftInReverseIsBackInDriveOnTheNextLevel) {
    Play({});
    IntoTheTruck();
    Input().Gear.SetValue(1);
    ASSERT_EQ(Input().Gear.Position(), game::GearPosition::Reverse);
    Ui().LevelTime = -1; // a new screen sets the level's time again
    Game->World().LoadScene("GamePlay");
    ASSERT_TRUE(Game->AdvanceUntil([&] { return game::PlayUI::Instance && Ui().LevelTime > 0; }, 2));
    EXPECT_EQ(Input().Gear.Position(), game::GearPosition::Drive)
        << "the lever shows what the new truck is in";
    IntoTheTruck();
    // This works only because the lever went back to drive. Left at 1, setting it to 1 again would
    // be no change of position, and the new truck would stay in drive.
    Input().Gear.SetValue(1);
    EXPECT_TRUE(Beeping()) << "moving the lever to reverse reaches the new truck";
    EXPECT_LT(Truck().Truck()->CurrentGear(), 0);
}

TEST_F(DrivingControlsTest, IndicatorsSwitchWithTheirGlows) {
    Play({});
    IntoTheTruck();
    auto glow = [this](const char* which) {
        return std::string(which) == "left" ? Ui().LefttIndiGlow->ActiveSelf()
                                            : Ui().RightIndiGlow->ActiveSelf();
    };
    // Asks the truck itself, so that the lamps' state and the HUD's glows are checked apart from
    // each other.
    auto state = [this] { return Truck().Truck()->IndicatorState(); };
    ASSERT_TRUE(Game->Press("LeftIndicatorButton"));
    EXPECT_EQ(state(), Indicators::Left);
    EXPECT_TRUE(glow("left"));
    // Pressing the other side switches straight over, with no need to cancel the left one first.
    ASSERT_TRUE(Game->Press("RightIndicatorButton"));
    EXPECT_EQ(state(), Indicators::Right);
    EXPECT_TRUE(glow("right"));
    EXPECT_FALSE(glow("left"));
    // A second press on the side already blinking turns it off.
    ASSERT_TRUE(Game->Press("RightIndicatorButton"));
    EXPECT_EQ(state(), Indicators::Off);
    EXPECT_FALSE(glow("right"));
    // The left indicator is set first to show that the hazard lights override it: the state
    // becomes All and only the hazard's own glow stays lit.
    ASSERT_TRUE(Game->Press("LeftIndicatorButton"));
    ASSERT_TRUE(Game->Press("HazardButton"));
    EXPECT_EQ(state(), Indicators::All);
    EXPECT_FALSE(glow("left"));
    EXPECT_FALSE(glow("right"));
    EXPECT_TRUE(Ui().HazardGlow->ActiveSelf());
    // Ending the hazard lights leads to Off and not back to the left indicator that was on before.
    ASSERT_TRUE(Game->Press("HazardButton"));
    EXPECT_EQ(state(), Indicators::Off);
    EXPECT_FALSE(Ui().HazardGlow->ActiveSelf());
}

TEST_F(DrivingControlsTest, TheEngineStartBeginsTheCouplingInstructionForATrailerTruck) {
    Play({.Truck = 3});
    IntoTheTruck();
    EXPECT_TRUE(Truck().IsEngineOn);
    EXPECT_TRUE(Truck().engineSoundAudioSource->ActiveSelf());
    EXPECT_TRUE(Truck().Lights->ActiveSelf());
    EXPECT_TRUE(Game->IsActive("AttachTruckPanel"));
    // With a trailer to couple, the engine start must not open a cargo choice yet.
    for (const char* panel : {"CargoSelectionPanel1", "CargoSelectionPanel2", "CargoSelectionPanel3"})
        EXPECT_FALSE(Game->IsActive(panel));
    // The instruction closes by itself, with no button pressed. The extra 0.05 s is a margin of a
    // few 0.02 s frames past three seconds.
    Game->AdvanceSeconds(3.05f);
    EXPECT_FALSE(Game->IsActive("AttachTruckPanel"));
}

// The engine key of the desktop reaches the engine start without its button showing: on foot it
// does nothing, and once the engine runs a second press opens no second cargo panel.
TEST_F(DrivingControlsTest, TheEngineStartsOnlyFromTheDriversSeatAndOnce) {
    Play({});
    Input().Press(game::DashboardButton::StartEngine); // on foot
    EXPECT_FALSE(Truck().IsEngineOn);
    // FindAny also returns an inactive object, which this panel should be here.
    EXPECT_FALSE(Game->FindAny("CargoSelectionPanel1")->ActiveSelf());
    IntoTheTruck();
    EXPECT_TRUE(Truck().IsEngineOn);
    // The choice closes the panel, so a second start that opened it again would show.
    ASSERT_TRUE(Game->Press("CargoSelectionPanel1Cargo0"));
    Input().Press(game::DashboardButton::StartEngine);
    EXPECT_FALSE(Game->IsActive("CargoSelectionPanel1")) << "no second cargo choice";
    // The second press must not act as a switch that stops the engine either.
    EXPECT_TRUE(Truck().Truck()->IsEngineRunning());
}

// Closing the level's settings moves the controls for what was chosen there; while open the
// level is frozen.
TEST_F(DrivingControlsTest, TheSettingsPanelFreezesTheLevelAndPlacesTheControlsOnClosing) {
    Play({});
    IntoTheTruck();
    // The countdown runs only once the cargo is loaded. Without this the unchanged clock further
    // down would prove nothing.
    LoadCargo();
    ASSERT_TRUE(Game->Press("SettingsButton"));
    EXPECT_EQ(TimeScale(), 0);
    const std::string clock = Game->TextOf("TimeLeftText");
    ASSERT_TRUE(Game->Press("TiltControlButton"));
    ASSERT_TRUE(Game->Press("RightControlButton"));
    EXPECT_EQ(Input().Mode, game::MobileInputMode::Tilt) << "the input mode at once";
    EXPECT_TRUE(Game->IsActive("TiltControlGlow"));
    EXPECT_FALSE(Game->IsActive("TouchControlGlow"));
    // Holds because the level doesn't start on the right-hand layout, so the gas pedal has
    // somewhere to move to on closing.
    EXPECT_NE(Ui().Gas->GetTransform().Position(), Ui().GasPositionInRightControl->GetTransform().Position())
        << "not moved before closing";
    // Three seconds of frames are enough for a running countdown to change its text.
    Game->AdvanceSeconds(3);
    EXPECT_EQ(Game->TextOf("TimeLeftText"), clock);
    ASSERT_TRUE(Game->Press("BackFromSettingsButton"));
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Ui().Gas->GetTransform().Position(), Ui().GasPositionInRightControl->GetTransform().Position());
    EXPECT_EQ(Ui().Brake->GetTransform().Position(),
              Ui().BrakePositionInTiltRightControl->GetTransform().Position());
    // The buttons store the same numbers the layout cases use: type 2 for tilt and side 1 for
    // right.
    EXPECT_EQ(Manager().GetControlType(), 2);
    EXPECT_EQ(Manager().GetControlSide(), 1);
}

} // namespace
