// The level's screens, described in scenes/GamePlay.json: here they are bound to the level's
// controllers by name, each button to its handler, and the platform's driving controls are put
// on the driving canvas with the placeholders of their left, right and tilt layouts.

#include "scenes/GamePlaySceneParts.h"

#include "level/CouplingCue.h"
#include "level/CouplingGuide.h"
#include "level/FirstPerson.h"
#include "level/Horn.h"
#include "level/LevelFail.h"
#include "level/LevelGuide.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundMix.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObjects.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/DrivingControls.h"

#include <array>
#include <utility>

namespace scenes::gameplay {

using namespace engine;
using namespace game;

namespace {

// The coins each cargo choice pays, per panel; the buttons pass them to the level set-up.
constexpr std::array<std::array<int, 3>, 3> CargoRewards = {
    {{150, 200, 250}, {180, 220, 280}, {200, 260, 320}}};

// A placeholder: an invisible rectangle that gives a control its place in one layout.
RectTransform* Placeholder(World& world, GameObject& parent, const std::string& name,
                           const RectTransform& like, bool mirror) {
    GameObject& object = world.CreateGameObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    // The values are copied, so a placeholder keeps the place its control has at this moment, even
    // after the control itself is moved to another layout.
    rect.AnchorMin = like.AnchorMin;
    rect.AnchorMax = like.AnchorMax;
    rect.Pivot = like.Pivot;
    rect.SizeDelta = like.SizeDelta;
    // Read here but written back last, once the anchors and the pivot that an anchored position is
    // measured from have their final values.
    Vector2 at = like.AnchoredPosition();
    if (mirror) {
        // Reflecting across the parent's vertical middle turns x into 1 - x, which also reverses
        // the order of the two anchors, so the new minimum comes from the old maximum. Anchors
        // from 0.7 to 0.9 become 0.1 to 0.3, a pivot of 1 becomes 0, and an offset of -60 becomes
        // 60. The values are read from the original, not from the copy, because the copy's minimum
        // is already overwritten when its maximum is worked out. Heights stay as they are.
        rect.AnchorMin.x = 1 - like.AnchorMax.x;
        rect.AnchorMax.x = 1 - like.AnchorMin.x;
        rect.Pivot.x = 1 - like.Pivot.x;
        at.x = -at.x;
    }
    rect.SetAnchoredPosition(at);
    return &rect;
}

// Finds one of the driving controls by its object name. The names are a contract with the code
// that builds the controls: a renamed one trips the assertion. The object must also carry a
// RectTransform, since Layouts reads through the returned pointer with no further check.
RectTransform* ControlRect(GameObject& controls, const std::string& name) {
    Transform* t = controls.GetTransform().Find(name);
    ENGINE_ASSERT(t != nullptr, "the driving controls lack a control the layout moves");
    return t->GetGameObject().GetComponent<RectTransform>();
}

// The left layout is where the driving controls stand when built; the right one mirrors it.
void Layouts(World& world, game::PlayUI& ui, GameObject& controls) {
    // These six come first, because the table below refers to the fields themselves and the loop
    // reads each control's rectangle through them.
    ui.Gas = ControlRect(controls, "Gas");
    ui.Brake = ControlRect(controls, "Brake");
    ui.Gear = ControlRect(controls, "Gear");
    ui.Steering = ControlRect(controls, "Steering");
    ui.RightButton = ControlRect(controls, "RightButton");
    ui.LeftButton = ControlRect(controls, "LeftButton");
    // Mirrored, the arrows trade places, so that the left arrow stays on the left of the right one.
    struct Slot {
        // References to the fields of the play UI, so that assigning to Left or Right in the loop
        // fills the UI's own field and not a copy held in the table.
        game::PlayUI::RectRef &Control, &Left, &Right;
        const char* Name;
        // The control whose left-layout place is reflected to give this one's right-layout place.
        // For the arrows it is the other arrow. Say the left arrow stands 100 from the left edge
        // and the right arrow 300: reflected as they are, they would stand 100 and 300 from the
        // right edge, with the left arrow on the right. Reflecting the partner's place instead
        // puts the left arrow 300 from that edge and the right arrow 100.
        game::PlayUI::RectRef& MirrorOf;
    } slots[] = {{ui.Gas, ui.GasPositionInLeftControl, ui.GasPositionInRightControl, "Gas", ui.Gas},
                 {ui.Brake, ui.BrakePositionInLeftControl, ui.BrakePositionInRightControl, "Brake", ui.Brake},
                 {ui.Gear, ui.GearPositionInLeftControl, ui.GearPositionInRightControl, "Gear", ui.Gear},
                 {ui.Steering, ui.SteeringPositionInLeftControl, ui.SteeringPositionInRightControl,
                  "Steering", ui.Steering},
                 {ui.RightButton, ui.RightButtonPositionInLeftControl, ui.RightButtonPositionInRightControl,
                  "RightButton", ui.LeftButton},
                 {ui.LeftButton, ui.LeftButtonPositionInLeftControl, ui.LeftButtonPositionInRightControl,
                  "LeftButton", ui.RightButton}};
    // Only placeholders are created here and no control is moved, so the rows may come in any
    // order: each reads the positions the controls were built with, including the arrows that read
    // each other's.
    for (Slot& slot : slots) {
        slot.Left = Placeholder(world, controls, std::string(slot.Name) + "PositionInLeftControl",
                                *slot.Control, false);
        slot.Right = Placeholder(world, controls, std::string(slot.Name) + "PositionInRightControl",
                                 *slot.MirrorOf, true);
    }
    // With tilt there is no wheel or arrows: the brake takes their corner.
    RectTransform* tiltLeft =
        Placeholder(world, controls, "BrakePositionInTiltLeftControl", *ui.Brake, false);
    // The brake's size is kept from the copy, but its anchors and pivot all shrink to the parent's
    // origin corner. The offset of 60 by 60 set next is then the gap between that corner and the
    // brake's own.
    tiltLeft->AnchorMin = tiltLeft->AnchorMax = tiltLeft->Pivot = {0, 0};
    tiltLeft->SetAnchoredPosition({60, 60});
    ui.BrakePositionInTiltLeftControl = tiltLeft;
    // Mirrored from the finished tilt placeholder and not from the brake, so it has to come after
    // the anchors and offset above are set. The anchors and pivot become {1, 0} and the offset
    // {-60, 60}, which gives the same gap at the opposite corner.
    ui.BrakePositionInTiltRightControl =
        Placeholder(world, controls, "BrakePositionInTiltRightControl", *tiltLeft, true);
    // The gear lever's D, N and R captions are its markers.
    std::vector<GameObject*> captions;
    // The captions share one name, so only their order among the lever's children tells them
    // apart.
    for (Transform* child : ui.Gear->GetTransform().GetChildren())
        if (child->GetGameObject().Name == "GearCaption") captions.push_back(&child->GetGameObject());
    // The order is drive, neutral, reverse, and a change to the order in which the lever's
    // captions are built must be matched here. With any other number of captions, no marker is
    // assigned at all, rather than some of them wrongly.
    if (captions.size() == 3) {
        ui.GearDriveMarker = captions[0];
        ui.GearNeutralMarker = captions[1];
        ui.GearReverseMarker = captions[2];
    }
}

// Looks for the button even while it is inactive. A missing button, or one without a child named
// Glow, gives null, which the caller stores in the UI field as it is.
GameObject* Glow(World& world, const char* button) {
    GameObject* b = world.FindIncludingInactive(button);
    Transform* g = b ? b->GetTransform().Find("Glow") : nullptr;
    return g ? &g->GetGameObject() : nullptr;
}

void DrivingCanvas(World& world, const SceneObjects& scene, game::PlayUI& ui) {
    DrivingControls& controls =
        DrivingControls::Build(world, scene.Object("DrivingControlsHolder").GetTransform());
    ui.MobileDrag = &controls.GetGameObject();
    // Runs straight after the controls are built, while they still stand in their left layout. If
    // a control were moved before this, both of its placeholders would record the wrong place.
    Layouts(world, ui, controls.GetGameObject());
    ui.LefttIndiGlow = Glow(world, "LeftIndicatorButton");
    ui.RightIndiGlow = Glow(world, "RightIndicatorButton");
    ui.HazardGlow = Glow(world, "HazardButton");
    GameObject& horn = scene.Object("HornButton");
    horn.AddComponent<PointerEvents>();
    auto& hornSound = horn.AddComponent<AudioSource>();
    hornSound.Clip = SoundRecipes::Horn();
    // Looped, so the note lasts as long as the source keeps playing, however long that is.
    // Starting on awake is switched off below, or the horn would sound as soon as its object came
    // to life.
    hornSound.Loop = true;
    hornSound.Volume = SoundMix::Effects;
    hornSound.PausesWithGame = true; // a horn held as the game pauses falls silent with it
    hornSound.PlayOnAwake = false;
    horn.AddComponent<game::Horn>();
}

void BindPlayUI(const SceneObjects& scene, game::PlayUI& ui) {
    // Each field is bound to the scene's object of the same name.
    const std::pair<const char*, game::PlayUI::ObjectRef*> objects[] = {
        {"PlayPanel", &ui.PlayPanel},
        {"DrivingCanvas", &ui.DrivingCanvas},
        {"PausePanel", &ui.PausePanel},
        {"TimesUpPanel", &ui.TimesUpPanel},
        {"LevelFailPanel", &ui.LevelFailPanel},
        {"LevelCompleteCanvas", &ui.LevelCompleteCanvas},
        {"FeedbackPanel", &ui.FeedbackPanel},
        {"LevelCompleteEffects", &ui.LevelCompleteEffects},
        {"ExtraSecondsPopup", &ui.ExtraSecondsPopup},
        {"ExtraTimePanel", &ui.ExtraTimePanel},
        {"SkipLevelPanel", &ui.SkipLevelPanel},
        {"NoAdOnDrivingCanvas", &ui.NoAdOnDrivingCanvas},
        {"NoAdOnCompleteCanvas", &ui.NoAdOnCompleteCanvas},
        {"DoubleRewardPanel", &ui.DoubleRewardPanel},
        {"WatchAdText", &ui.WatchAdText},
        {"LevelCompletePanel", &ui.LevelCompletePanel},
        {"Coins", &ui.Coins},
        {"HeadlightsOn", &ui.HeadlightsOn},
        {"HeadlightsOff", &ui.HeadlightsOff},
        {"LoadingCargoPanel", &ui.LoadingCargoPanel},
        {"AttachTruckPanel", &ui.AttachTruckPanel},
        {"SettingsPanel", &ui.SettingsPanel},
        {"SoundOnGlow", &ui.Settings.SoundOnGlow},
        {"SoundOffGlow", &ui.Settings.SoundOffGlow},
        {"TouchControlGlow", &ui.Settings.TouchControlGlow},
        {"SteeringControlGlow", &ui.Settings.SteeringControlGlow},
        {"TiltControlGlow", &ui.Settings.TiltControlGlow},
        {"LeftControlGlow", &ui.Settings.LeftControlGlow},
        {"RightControlGlow", &ui.Settings.RightControlGlow},
        {"LowGlow", &ui.Settings.LowGlow},
        {"MediumGlow", &ui.Settings.MediumGlow},
        {"HighGlow", &ui.Settings.HighGlow},
    };
    // Looks up each name once and writes the object through the field's address, which lets one
    // loop fill the fields of the UI and those of its nested settings alike. An object renamed in
    // the scene must be renamed in the table too. BindOnFoot and BindGuide later copy some of
    // these fields, so they need this loop to have run.
    for (const auto& [name, field] : objects)
        *field = &scene.Object(name);
    ui.TimeLeftText = &scene.Get<Text>("TimeLeftText");
    ui.LevelRewardText = &scene.Get<Text>("LevelRewardText");
    ui.RewardedInterTimerText = &scene.Get<Text>("RewardedInterTimerText");
    ui.SkipLevelButtonOnTimeup = &scene.Get<Button>("SkipLevelButtonOnTimeup");
    ui.SkipLevelButtonOnLevelFailed = &scene.Get<Button>("SkipLevelButtonOnLevelFailed");
    ui.LevelFailReasonText = &scene.Get<Text>("LevelFailReasonText");
    using P = game::PlayUI;
    // Each row names a button, its handler and, where there is a third entry, the argument that
    // handler receives. One handler can serve several buttons: replay and home are each reached
    // from four screens. The numbers are an agreement with PlayUI: sound is 1 for on and 0 for
    // off, controls are 0 touch, 1 steering and 2 tilt, sides are 0 left and 1 right, and graphics
    // run from 0 low to 2 high. Reordering the buttons on screen must not change them.
    scene.BindButtons(ui, {
                              {"PauseButton", &P::OnPauseButtonClicked},
                              {"SettingsButton", &P::OnSettingsButtonClick},
                              {"CameraButton", &P::OnChangeCameraClick},
                              {"HeadlightsOn", &P::OnHeadlightsButtonClick},
                              {"HeadlightsOff", &P::OnHeadlightsButtonClick},
                              {"ResumeButton", &P::OnResumeButtonClicked},
                              {"PauseReplayButton", &P::OnReplayButtonClicked},
                              {"PauseHomeButton", &P::OnHomeButtonClicked},
                              {"TimesUpReplayButton", &P::OnReplayButtonClicked},
                              {"TimesUpHomeButton", &P::OnHomeButtonClicked},
                              {"LevelFailReplayButton", &P::OnReplayButtonClicked},
                              {"LevelFailHomeButton", &P::OnHomeButtonClicked},
                              {"ExtraTimeButton", &P::OnGetExtraTimeButtonClick},
                              {"SkipLevelButtonOnTimeup", &P::OnSkipLevelButtonClick},
                              {"SkipLevelButtonOnLevelFailed", &P::OnSkipLevelButtonClick},
                              {"NoThanksButton", &P::OnSkipRewardedInterClick},
                              {"ExtraTimePanelYesButton", &P::OnExtraTimeYesOnNoButtonClick, "Yes"},
                              {"ExtraTimePanelNoButton", &P::OnExtraTimeYesOnNoButtonClick, "No"},
                              {"SkipLevelPanelYesButton", &P::OnSkipLevelYesOnNoButtonClick, "Yes"},
                              {"SkipLevelPanelNoButton", &P::OnSkipLevelYesOnNoButtonClick, "No"},
                              {"NextLevelButton", &P::OnNextLevelButtonClicked},
                              {"CompleteHomeButton", &P::OnHomeButtonClicked},
                              {"CompleteReplayButton", &P::OnReplayButtonClicked},
                              {"RateUsButton", &P::OnRateUsButtonClick},
                              {"CloseFeedbackButton", &P::OnCloseFeedbackButtonClick},
                              {"WatchAdText", &P::OnGetRewardClick},
                              {"CloseDoubleRewardButton", &P::OnCloseDoubleRewardPanel},
                              {"BackFromSettingsButton", &P::OnBackFromSettingsButtonClick},
                              {"SoundOnButton", &P::OnSetSoundButtonClick, 1},
                              {"SoundOffButton", &P::OnSetSoundButtonClick, 0},
                              {"TouchControlButton", &P::OnSetControlButtonClick, 0},
                              {"SteeringControlButton", &P::OnSetControlButtonClick, 1},
                              {"TiltControlButton", &P::OnSetControlButtonClick, 2},
                              {"LeftControlButton", &P::OnSetControlSideButtonClick, 0},
                              {"RightControlButton", &P::OnSetControlSideButtonClick, 1},
                              {"LowButton", &P::OnSetGraphicsButtonClick, 0},
                              {"MediumButton", &P::OnSetGraphicsButtonClick, 1},
                              {"HighButton", &P::OnSetGraphicsButtonClick, 2},
                              {"MoreGamesButton", &P::OnMoreGamesButtonClicked},
                              {"PrivacyButton", &P::OnPrivacyButtonClicked},
                          });
}

// Keyboard and pad players reach the level's panels as the menu's: the arrows move between the
// buttons, Enter or A press, and Escape or B press a question's or an offer's "no". The driving
// screen has no scope, so there the keys drive. A panel opens while the player drives, so a key
// takes a short while to press its buttons: Space brakes, and should not press the button a
// failure or a time-up opened with.
void AddPanelFocus(const SceneObjects& scene) {
    struct Focus {
        const char* Panel;
        const char* First;
        const char* Cancel; // nullptr: an outcome, closed only by going on
    };
    // Where the first and the cancel button are the same, as on the pause, extra seconds and
    // settings panels, confirming at once and backing out do the same thing. The two question
    // panels start on yes and cancel to no. The cargo panels have no cancel, because they offer
    // nothing but the choice of a cargo.
    const Focus panels[] = {
        {"PausePanel", "ResumeButton", "ResumeButton"},
        {"TimesUpPanel", "ExtraTimeButton", nullptr},
        {"LevelFailPanel", "LevelFailReplayButton", nullptr},
        {"ExtraSecondsPopup", "NoThanksButton", "NoThanksButton"},
        {"ExtraTimePanel", "ExtraTimePanelYesButton", "ExtraTimePanelNoButton"},
        {"SkipLevelPanel", "SkipLevelPanelYesButton", "SkipLevelPanelNoButton"},
        {"LevelCompletePanel", "NextLevelButton", nullptr},
        {"FeedbackPanel", "RateUsButton", "CloseFeedbackButton"},
        {"DoubleRewardPanel", "WatchAdText", "CloseDoubleRewardButton"},
        {"SettingsPanel", "BackFromSettingsButton", "BackFromSettingsButton"},
        {"CargoSelectionPanel1", "CargoSelectionPanel1Cargo0", nullptr},
        {"CargoSelectionPanel2", "CargoSelectionPanel2Cargo0", nullptr},
        {"CargoSelectionPanel3", "CargoSelectionPanel3Cargo0", nullptr},
    };
    for (const Focus& focus : panels) {
        auto& scope = scene.Object(focus.Panel).AddComponent<FocusScope>();
        scope.FirstSelected = &scene.Get<Button>(focus.First);
        // Left unset for an outcome, which also keeps a null name from being looked up in the
        // scene.
        if (focus.Cancel) scope.Cancel = &scene.Get<Button>(focus.Cancel);
        scope.ArmSeconds = 0.4f;
    }
}

// Stores the three cargo panels in the level and gives their nine buttons a caption and two
// handlers. BindGuide copies the level's panel fields, so it has to come after this.
void BindCargoPanels(const SceneObjects& scene, game::LevelManager& level) {
    game::LevelManager::ObjectRef* panels[] = {&level.CargoSelectionPanel1, &level.CargoSelectionPanel2,
                                               &level.CargoSelectionPanel3};
    // Both loops run to 3 to match the list of panels above and the rows and columns of
    // CargoRewards. A further panel or cargo needs all of these extended together.
    for (int p = 0; p < 3; ++p) {
        const std::string panel = "CargoSelectionPanel" + std::to_string(p + 1);
        *panels[p] = &scene.Object(panel);
        for (int cargo = 0; cargo < 3; ++cargo) {
            // Panels are numbered from 1 in the scene but cargoes from 0. With p = 1 and cargo = 2
            // the button is CargoSelectionPanel2Cargo2, its reward is 280, and the text object
            // CargoSelectionPanel2Cargo2Reward reads "280 coins".
            const std::string button = panel + "Cargo" + std::to_string(cargo);
            const int reward = CargoRewards[static_cast<size_t>(p)][static_cast<size_t>(cargo)];
            scene.Get<Text>(button + "Reward").SetText(std::to_string(reward) + " coins");
            // One press has two things to tell the level, what the cargo pays and which cargo it
            // is, so the same button is bound twice. The amount passed is the very number written
            // in the caption, so the two cannot drift apart.
            scene.BindButtons(level, {{button, &game::LevelManager::SetRewardAmount, reward},
                                      {button, &game::LevelManager::SelectCargo, cargo}});
        }
    }
}

void BindOnFoot(const SceneObjects& scene, game::LevelManager& level, game::PlayUI& ui) {
    // The level must already have its first-person character, with the FirstPerson component on
    // it, because the pointers are followed without a check.
    auto& person = *level.FirstPersonCharacter->GetComponent<game::FirstPerson>();
    person.FPCanvas = &scene.Object("FPCanvas");
    person.InstructionText = &scene.Object("InstructionText");
    person.EnterText = &scene.Object("EnterText");
    person.EnterButton = &scene.Object("EnterButton");
    // Copied from the UI as they are now, so both must be filled beforehand: the canvas by
    // BindPlayUI, and the camera before BuildScreens is called, as none of its steps sets it. A
    // later change to the UI's fields would not reach the character.
    person.DrivingCanvas = ui.DrivingCanvas;
    person.DrivingMainCamera = ui.DrivingMainCamera;
    scene.BindButtons(person, {{"EnterButton", &game::FirstPerson::OnEnterButtonClick},
                               {"SkipButton", &game::FirstPerson::OnSkipButtonClick}});
}

// The coupling cue on the driving canvas, and its guide line on the ground (drawn unlit, so it
// reads the same by day and by night).
void BindCouplingCue(World& world, const SceneObjects& scene, game::LevelManager& level) {
    auto& cue = scene.Object("DrivingCanvas").AddComponent<game::CouplingCue>();
    cue.CouplingPanel = &scene.Object("CouplingPanel");
    cue.CoupledPanel = &scene.Object("CoupledPanel");
    // The same object that BindPlayUI stores in the UI's AttachTruckPanel, so two controllers hold
    // this panel. A change to when one of them shows or hides it has to take the other into
    // account.
    cue.Instruction = &scene.Object("AttachTruckPanel");
    cue.DistanceText = &scene.Get<Text>("CouplingDistanceText");
    cue.HintText = &scene.Get<Text>("CouplingHintText");
    cue.DetailText = &scene.Get<Text>("CouplingDetailText");
    cue.PanelPlate = &scene.Get<Image>("CouplingPanelPlate");
    cue.BarMarker = &scene.Get<Image>("CouplingBarMarker");
    // The camera is optional here: without one, the cue's own camera field is left unset. When
    // there is one, the ChaseCamera is looked for on the same object as the camera.
    if (level.DrivingCamera)
        cue.DrivingCamera = level.DrivingCamera->GetGameObject().GetComponent<ChaseCamera>();
    // Beside the gauge rather than on it: the chime rings on when coupling hides the gauge.
    GameObject& speaker = world.CreateGameObject("CouplingChime");
    auto& chime = speaker.AddComponent<AudioSource>();
    chime.Clip = SoundRecipes::ReadyChime();
    chime.Volume = SoundMix::Effects;
    // The chime marks a moment in the coupling, so it must not ring when the level starts. The cue
    // gets the source through ReadySound.
    chime.PlayOnAwake = false;
    chime.PausesWithGame = true;
    cue.ReadySound = &chime;
    GameObject& guide = world.CreateGameObject("CouplingGuide");
    auto paint = std::make_shared<Material>();
    paint->Name = "CouplingGuide";
    paint->Unlit = true;
    // The renderer starts with an empty mesh of its own, so it draws nothing until the mesh is
    // given some geometry. The material is also made for this object alone, so changing its look
    // affects nothing else.
    guide.AddComponent<MeshRenderer>(std::make_shared<Mesh>(), paint);
    cue.Guide = &guide.AddComponent<game::CouplingGuide>();
    // Switched off only after its components are in place. The cue keeps its pointer to the guide,
    // so it can still reach the object while it is inactive.
    guide.SetActive(false);
}

} // namespace

// The level's guide: hints for the next step, the speed and gear, the arrow along the route.
void BindGuide(const SceneObjects& scene, game::LevelManager& level, game::PlayUI& ui) {
    // The guide sits on the same object as the play UI. Besides looking up its own labels, it
    // copies fields that earlier steps filled: the cargo panels from BindCargoPanels and the
    // loading panel from BindPlayUI. Run before them, it would copy empty references.
    auto& guide = ui.GetGameObject().AddComponent<game::LevelGuide>();
    guide.OnFootLabel = &scene.Get<engine::Text>("InstructionLabel");
    guide.DoorLabel = &scene.Get<engine::Text>("EnterTextLabel");
    guide.GuideLabel = &scene.Get<engine::Text>("GuideLabel");
    guide.SpeedLabel = &scene.Get<engine::Text>("SpeedLabel");
    guide.RouteArrow = &scene.Object("RouteArrow");
    // The panels here and the hint labels below are both listed in the order 1, 2, 3, so the same
    // index gives a panel and its hint. Keep the two lists in step.
    guide.CargoPanels = {level.CargoSelectionPanel1, level.CargoSelectionPanel2, level.CargoSelectionPanel3};
    for (const char* hint :
         {"CargoSelectionPanel1Hint", "CargoSelectionPanel2Hint", "CargoSelectionPanel3Hint"})
        guide.CargoHintLabels.emplace_back(&scene.Get<engine::Text>(hint));
    guide.LoadingCargoPanel = ui.LoadingCargoPanel;
}

// Binds all of the level's screens, in an order that matters: the later steps read fields of the
// UI and the level that BindPlayUI and BindCargoPanels fill. It is meant to run once for a level,
// since each run creates new objects and adds further components, such as a second horn and second
// focus scopes.
void BuildScreens(World& world, const SceneObjects& scene, game::PlayUI& ui, game::LevelManager& level) {
    DrivingCanvas(world, scene, ui);
    BindPlayUI(scene, ui);
    AddPanelFocus(scene);
    BindCargoPanels(scene, level);
    BindOnFoot(scene, level, ui);
    BindCouplingCue(world, scene, level);
    BindGuide(scene, level, ui);
    // The argument includes inactive objects, so a hazard that is switched off for now gets the
    // panel too. Hazards must exist before this point, as one created later is not visited, and
    // the panel itself comes from BindPlayUI above.
    for (game::LevelFail* hazard : world.FindObjectsOfType<game::LevelFail>(true))
        hazard->PlayPanel = ui.PlayPanel;
}

} // namespace scenes::gameplay
