// The level's screens: the driving canvas (controls, HUD, layout placeholders), the on-foot
// canvas, the cargo, loading, coupling, pause, time-up, failure, offer and settings panels, and
// the level-complete canvas, each button bound to its handler.

#include "scenes/GamePlaySceneParts.h"
#include "scenes/SceneUi.h"

#include "level/FirstPerson.h"
#include "level/Horn.h"
#include "level/LevelFail.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/ui/PointerEvents.h"
#include "platform/vehicles/DrivingControls.h"

#include <functional>

namespace scenes::gameplay {

using namespace engine;
using ui::Place;

namespace {

const Color Panel{0.1f, 0.12f, 0.16f, 0.92f}, Green{0.2f, 0.7f, 0.3f, 1}, Red{0.85f, 0.25f, 0.2f, 1},
    Amber{1.0f, 0.72f, 0.15f, 1}, Blue{0.2f, 0.5f, 0.9f, 1}, Grey{0.4f, 0.42f, 0.46f, 1},
    Ink{0.15f, 0.17f, 0.2f, 1};

Button& Bound(World& world, const std::string& name, GameObject& parent, const Place& place,
              const std::string& text, Color colour, std::function<void()> handler) {
    Button& button = ui::Button(world, name, parent, place, text, colour);
    button.OnClick.AddListener(std::move(handler));
    return button;
}

// A centred rounded panel with a title, inactive unless asked.
GameObject& Dialog(World& world, const std::string& name, GameObject& canvas, Vector2 size,
                   const std::string& title, bool active = false) {
    GameObject& panel = ui::Rect(world, name, canvas, {{0.5f, 0.5f}, {0, 0}, size});
    ui::Image(world, name + "Plate", panel, {.Stretch = true}, Panel, 40);
    ui::Label(world, name + "Title", panel, {{0.5f, 1}, {0, -80}, {size.x - 60, 110}}, title, 72, Amber)
        .Bold = true;
    panel.SetActive(active);
    return panel;
}

// A message strip, hidden until shown.
GameObject& Notice(World& world, const std::string& name, GameObject& canvas, const std::string& text,
                   float y) {
    GameObject& notice = ui::Rect(world, name, canvas, {{0.5f, 0.5f}, {0, y}, {1100, 130}});
    ui::Image(world, name + "Plate", notice, {.Stretch = true}, {0, 0, 0, 0.75f}, 40);
    ui::Label(world, name + "Text", notice, {.Stretch = true}, text, 54);
    notice.SetActive(false);
    return notice;
}

// A placeholder: an invisible rectangle that gives a control its place in one layout.
RectTransform* Placeholder(World& world, GameObject& parent, const std::string& name,
                           const RectTransform& like, bool mirror) {
    GameObject& object = world.CreateGameObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.AnchorMin = like.AnchorMin;
    rect.AnchorMax = like.AnchorMax;
    rect.Pivot = like.Pivot;
    rect.SizeDelta = like.SizeDelta;
    Vector2 at = like.AnchoredPosition();
    if (mirror) {
        rect.AnchorMin.x = 1 - like.AnchorMax.x;
        rect.AnchorMax.x = 1 - like.AnchorMin.x;
        rect.Pivot.x = 1 - like.Pivot.x;
        at.x = -at.x;
    }
    rect.SetAnchoredPosition(at);
    return &rect;
}

RectTransform* ControlRect(GameObject& controls, const std::string& name) {
    Transform* t = controls.GetTransform().Find(name);
    ENGINE_ASSERT(t != nullptr, "the driving controls lack a control the layout moves");
    return t->GetGameObject().GetComponent<RectTransform>();
}

void Layouts(World& world, game::PlayUI& ui, GameObject& controls) {
    ui.Gas = ControlRect(controls, "Gas");
    ui.Brake = ControlRect(controls, "Brake");
    ui.Gear = ControlRect(controls, "Gear");
    ui.Steering = ControlRect(controls, "Steering");
    ui.RightButton = ControlRect(controls, "RightButton");
    ui.LeftButton = ControlRect(controls, "LeftButton");
    struct Slot {
        game::PlayUI::RectRef &Control, &Left, &Right;
        const char* Name;
    } slots[] = {
        {ui.Gas, ui.GasPositionInLeftControl, ui.GasPositionInRightControl, "Gas"},
        {ui.Brake, ui.BrakePositionInLeftControl, ui.BrakePositionInRightControl, "Brake"},
        {ui.Gear, ui.GearPositionInLeftControl, ui.GearPositionInRightControl, "Gear"},
        {ui.Steering, ui.SteeringPositionInLeftControl, ui.SteeringPositionInRightControl, "Steering"},
        {ui.RightButton, ui.RightButtonPositionInLeftControl, ui.RightButtonPositionInRightControl,
         "RightButton"},
        {ui.LeftButton, ui.LeftButtonPositionInLeftControl, ui.LeftButtonPositionInRightControl,
         "LeftButton"}};
    for (Slot& slot : slots) {
        slot.Left = Placeholder(world, controls, std::string(slot.Name) + "PositionInLeftControl",
                                *slot.Control, false);
        slot.Right = Placeholder(world, controls, std::string(slot.Name) + "PositionInRightControl",
                                 *slot.Control, true);
    }
    // With tilt there is no wheel or arrows: the brake takes their corner.
    RectTransform* tiltLeft =
        Placeholder(world, controls, "BrakePositionInTiltLeftControl", *ui.Brake, false);
    tiltLeft->AnchorMin = tiltLeft->AnchorMax = tiltLeft->Pivot = {0, 0};
    tiltLeft->SetAnchoredPosition({60, 60});
    ui.BrakePositionInTiltLeftControl = tiltLeft;
    ui.BrakePositionInTiltRightControl =
        Placeholder(world, controls, "BrakePositionInTiltRightControl", *tiltLeft, true);
    // The gear lever's D, N and R captions are its markers.
    std::vector<GameObject*> captions;
    for (Transform* child : ui.Gear->GetTransform().GetChildren())
        if (child->GetGameObject().Name == "GearCaption") captions.push_back(&child->GetGameObject());
    if (captions.size() == 3) {
        ui.GearDriveMarker = captions[0];
        ui.GearNeutralMarker = captions[1];
        ui.GearReverseMarker = captions[2];
    }
}

void Hud(World& world, game::PlayUI& ui, GameObject& canvas) {
    GameObject& hud = ui::Rect(world, "PlayPanel", canvas, {.Stretch = true});
    GameObject& clock = ui::Rect(world, "TimerPlate", hud, {{0.5f, 1}, {0, -170}, {300, 110}});
    ui::Image(world, "TimerPlateImage", clock, {.Stretch = true}, {0, 0, 0, 0.55f}, 40);
    ui.TimeLeftText = &ui::Label(world, "TimeLeftText", clock, {.Stretch = true}, "00:00", 72, {1, 1, 1, 1});
    ui.TimeLeftText->Bold = true;
    game::PlayUI* p = &ui;
    Bound(world, "PauseButton", hud, {{0, 1}, {90, -80}, {130, 110}}, "II", Grey,
          [p] { p->OnPauseButtonClicked(); });
    Bound(world, "SettingsButton", hud, {{0, 1}, {240, -80}, {130, 110}}, "\u2699", Grey,
          [p] { p->OnSettingsButtonClick(); });
    Bound(world, "CameraButton", hud, {{1, 1}, {-90, -80}, {130, 110}}, "CAM", Blue,
          [p] { p->OnChangeCameraClick(); });
    GameObject& lights = ui::Rect(world, "HeadlightsButton", hud, {{1, 1}, {-240, -80}, {130, 110}});
    Bound(world, "HeadlightsOn", lights, {.Stretch = true}, "LIGHT", Grey,
          [p] { p->OnHeadlightsButtonClick(); });
    Button& off = Bound(world, "HeadlightsOff", lights, {.Stretch = true}, "LIGHT", Amber,
                        [p] { p->OnHeadlightsButtonClick(); });
    off.GetGameObject().SetActive(false);
    ui.HeadlightsOn = world.FindIncludingInactive("HeadlightsOn");
    ui.HeadlightsOff = &off.GetGameObject();
    Image& horn = ui::Image(world, "HornButton", hud, {{1, 0.5f}, {-110, 80}, {170, 130}}, Grey, 30);
    ui::Label(world, "HornButtonLabel", horn.GetGameObject(), {.Stretch = true}, "HORN", 44).Bold = true;
    horn.GetGameObject().AddComponent<PointerEvents>();
    auto& hornSound = horn.GetGameObject().AddComponent<AudioSource>();
    hornSound.Clip = SoundRecipes::Horn();
    hornSound.Loop = true;
    hornSound.PlayOnAwake = false;
    horn.GetGameObject().AddComponent<game::Horn>();
    hud.SetActive(false);
    ui.PlayPanel = &hud;
}

void DrivingCanvas(World& world, game::PlayUI& ui) {
    GameObject& canvas = ui::Canvas(world, "DrivingCanvas", 1);
    DrivingControls& controls = DrivingControls::Build(world, canvas.GetTransform());
    ui.MobileDrag = &controls.GetGameObject();
    Layouts(world, ui, controls.GetGameObject());
    // The dashboard's buttons carry their glows.
    auto glow = [&world](const char* button) -> GameObject* {
        GameObject* b = world.FindIncludingInactive(button);
        Transform* g = b ? b->GetTransform().Find("Glow") : nullptr;
        return g ? &g->GetGameObject() : nullptr;
    };
    ui.LefttIndiGlow = glow("LeftIndicatorButton");
    ui.RightIndiGlow = glow("RightIndicatorButton");
    ui.HazardGlow = glow("HazardButton");
    Hud(world, ui, canvas);
    ui.NoAdOnDrivingCanvas =
        &Notice(world, "NoAdOnDrivingCanvas", canvas, "No video available right now", -260);
    ui.LoadingCargoPanel = &Notice(world, "LoadingCargoPanel", canvas, "Loading cargo...", 120);
    ui.AttachTruckPanel =
        &Notice(world, "AttachTruckPanel", canvas, "Reverse slowly onto the trailer to couple it", 300);
    ui.DrivingCanvas = &canvas;
    canvas.SetActive(false);
}

void OnFootCanvas(World& world, game::LevelManager& level, game::PlayUI& ui) {
    GameObject& canvas = ui::Canvas(world, "FPCanvas", 2);
    auto* person = level.FirstPersonCharacter->GetComponent<game::FirstPerson>();
    GameObject& instruction = ui::Rect(world, "InstructionText", canvas, {{0.5f, 1}, {0, -110}, {1300, 120}});
    ui::Image(world, "InstructionPlate", instruction, {.Stretch = true}, {0, 0, 0, 0.55f}, 40);
    ui::Label(world, "InstructionLabel", instruction, {.Stretch = true}, "Walk to your truck (W A S D)", 56);
    GameObject& enterText = ui::Rect(world, "EnterText", canvas, {{0.5f, 0.5f}, {0, 160}, {1000, 100}});
    ui::Label(world, "EnterTextLabel", enterText, {.Stretch = true}, "Get in and drive", 64, Amber).Bold =
        true;
    enterText.SetActive(false);
    Button& enter = Bound(world, "EnterButton", canvas, {{0.5f, 0.5f}, {0, 20}, {360, 140}}, "ENTER", Green,
                          [person] { person->OnEnterButtonClick(); });
    enter.GetGameObject().SetActive(false);
    Bound(world, "SkipButton", canvas, {{1, 0}, {-170, 110}, {280, 120}}, "SKIP", Grey,
          [person] { person->OnSkipButtonClick(); });
    person->FPCanvas = &canvas;
    person->InstructionText = &instruction;
    person->EnterText = &enterText;
    person->EnterButton = &enter.GetGameObject();
    person->DrivingCanvas = ui.DrivingCanvas;
    person->DrivingMainCamera = ui.DrivingMainCamera;
}

// One cargo panel: three choices, each paying its coins.
GameObject& CargoPanel(World& world, game::LevelManager& level, GameObject& canvas, int number,
                       const std::vector<std::pair<std::string, int>>& choices) {
    GameObject& panel = Dialog(world, "CargoSelectionPanel" + std::to_string(number), canvas, {1400, 620},
                               "Choose your cargo");
    game::LevelManager* l = &level;
    for (size_t i = 0; i < choices.size(); ++i) {
        auto [name, reward] = choices[i];
        int cargo = static_cast<int>(i);
        float x = (static_cast<float>(i) - 1) * 430;
        Button& button = Bound(world, "Cargo" + std::to_string(i) + "Button", panel,
                               {{0.5f, 0.5f}, {x, -60}, {380, 260}}, name,
                               i == 0   ? Green
                               : i == 1 ? Blue
                                        : Red,
                               [l, reward, cargo] {
                                   l->SetRewardAmount(reward);
                                   l->SelectCargo(cargo);
                               });
        GameObject& face = button.GetGameObject();
        Transform* caption = face.GetTransform().Find(face.Name + "Label");
        if (caption) {
            auto* rect = caption->GetGameObject().GetComponent<RectTransform>();
            rect->AnchorMin = {0, 0.45f};
            caption->GetGameObject().GetComponent<Text>()->FontSize = 64;
        }
        Text& coins = ui::Label(world, face.Name + "Reward", face, {{0.5f, 0.25f}, {0, 0}, {360, 80}},
                                std::to_string(reward) + " coins", 52, {1, 0.95f, 0.7f, 1});
        coins.Bold = true;
    }
    return panel;
}

void CargoPanels(World& world, game::LevelManager& level, GameObject& canvas) {
    level.CargoSelectionPanel1 =
        &CargoPanel(world, level, canvas, 1, {{"Crates", 150}, {"Barrels", 200}, {"Machines", 250}});
    level.CargoSelectionPanel2 =
        &CargoPanel(world, level, canvas, 2, {{"Logs", 180}, {"Pipes", 220}, {"Steel", 280}});
    level.CargoSelectionPanel3 =
        &CargoPanel(world, level, canvas, 3, {{"Boxes", 200}, {"Tanks", 260}, {"Engines", 320}});
}

void ReplayAndHome(World& world, game::PlayUI& ui, GameObject& panel, float y) {
    game::PlayUI* p = &ui;
    Bound(world, panel.Name + "ReplayButton", panel, {{0.5f, 0.5f}, {-180, y}, {320, 130}}, "REPLAY", Blue,
          [p] { p->OnReplayButtonClicked(); });
    Bound(world, panel.Name + "HomeButton", panel, {{0.5f, 0.5f}, {180, y}, {320, 130}}, "HOME", Grey,
          [p] { p->OnHomeButtonClicked(); });
}

void OutcomePanels(World& world, game::PlayUI& ui, GameObject& canvas) {
    game::PlayUI* p = &ui;
    GameObject& pause = Dialog(world, "PausePanel", canvas, {1000, 640}, "Paused");
    Bound(world, "ResumeButton", pause, {{0.5f, 0.5f}, {0, 40}, {500, 140}}, "RESUME", Green,
          [p] { p->OnResumeButtonClicked(); });
    ReplayAndHome(world, ui, pause, -160);
    ui.PausePanel = &pause;

    GameObject& timesUp = Dialog(world, "TimesUpPanel", canvas, {1200, 680}, "Time's up!");
    Bound(world, "ExtraTimeButton", timesUp, {{0.5f, 0.5f}, {-220, 60}, {400, 140}}, "+30 SECONDS", Green,
          [p] { p->OnGetExtraTimeButtonClick(); });
    ui.SkipLevelButtonOnTimeup =
        &Bound(world, "SkipLevelButtonOnTimeup", timesUp, {{0.5f, 0.5f}, {220, 60}, {400, 140}}, "SKIP LEVEL",
               Amber, [p] { p->OnSkipLevelButtonClick(); });
    ReplayAndHome(world, ui, timesUp, -150);
    ui.TimesUpPanel = &timesUp;

    GameObject& fail = Dialog(world, "LevelFailPanel", canvas, {1200, 680}, "Level failed");
    ui.SkipLevelButtonOnLevelFailed =
        &Bound(world, "SkipLevelButtonOnLevelFailed", fail, {{0.5f, 0.5f}, {0, 60}, {460, 140}}, "SKIP LEVEL",
               Amber, [p] { p->OnSkipLevelButtonClick(); });
    ReplayAndHome(world, ui, fail, -150);
    ui.LevelFailPanel = &fail;

    GameObject& popup = Dialog(world, "ExtraSecondsPopup", canvas, {1100, 560}, "Out of time!");
    ui.RewardedInterTimerText = &ui::Label(world, "RewardedInterTimerText", popup,
                                           {{0.5f, 0.5f}, {0, 20}, {1000, 100}}, "Video Starts in 05", 60);
    Bound(world, "NoThanksButton", popup, {{0.5f, 0.5f}, {0, -160}, {420, 130}}, "NO, THANKS", Grey,
          [p] { p->OnSkipRewardedInterClick(); });
    ui.ExtraSecondsPopup = &popup;

    auto question = [&](const std::string& name, const std::string& title,
                        std::function<void(std::string)> answer) {
        GameObject& panel = Dialog(world, name, canvas, {1200, 560}, title);
        Bound(world, name + "YesButton", panel, {{0.5f, 0.5f}, {-200, -100}, {340, 140}}, "YES", Green,
              [answer] { answer("Yes"); });
        Bound(world, name + "NoButton", panel, {{0.5f, 0.5f}, {200, -100}, {340, 140}}, "NO", Red,
              [answer] { answer("No"); });
        return &panel;
    };
    ui.ExtraTimePanel = question("ExtraTimePanel", "Watch a video for 30 more seconds?",
                                 [p](const std::string& a) { p->OnExtraTimeYesOnNoButtonClick(a); });
    ui.SkipLevelPanel = question("SkipLevelPanel", "Watch a video to skip this level?",
                                 [p](const std::string& a) { p->OnSkipLevelYesOnNoButtonClick(a); });
}

void SettingsPanel(World& world, game::PlayUI& ui, GameObject& canvas) {
    GameObject& panel = Dialog(world, "SettingsPanel", canvas, {1500, 860}, "Settings");
    game::PlayUI* p = &ui;
    auto row = [&](const std::string& title, float y,
                   std::vector<std::pair<std::string, std::function<void()>>> buttons) {
        ui::Label(world, title + "Label", panel, {{0.5f, 0.5f}, {-520, y}, {360, 100}}, title, 50);
        for (size_t i = 0; i < buttons.size(); ++i)
            Bound(world, title + buttons[i].first + "Button", panel,
                  {{0.5f, 0.5f}, {-180 + static_cast<float>(i) * 300, y}, {270, 110}}, buttons[i].first, Blue,
                  buttons[i].second);
    };
    auto control = [](int c) {
        return [c] {
            if (auto* m = game::GameManager::Instance()) m->UpdateControlType(c);
        };
    };
    auto side = [](int s) {
        return [s] {
            if (auto* m = game::GameManager::Instance()) m->UpdateControlSide(s);
        };
    };
    auto graphics = [](int g) {
        return [g] {
            if (auto* m = game::GameManager::Instance()) m->UpdateGraphicsSettings(g);
        };
    };
    auto sound = [](int s) {
        return [s] {
            if (auto* m = game::SoundManager::Instance()) m->UpdateSoundStatus(s);
        };
    };
    row("Sound", 200, {{"On", sound(1)}, {"Off", sound(0)}});
    row("Controls", 70, {{"Buttons", control(0)}, {"Wheel", control(1)}, {"Tilt", control(2)}});
    row("Side", -60, {{"Left", side(0)}, {"Right", side(1)}});
    row("Graphics", -190, {{"Low", graphics(0)}, {"Medium", graphics(1)}, {"High", graphics(2)}});
    Bound(world, "BackFromSettingsButton", panel, {{0.5f, 0}, {0, 90}, {400, 120}}, "BACK", Green,
          [p] { p->OnBackFromSettingsButtonClick(); });
    ui.SettingsPanel = &panel;
}

void CompleteCanvas(World& world, game::PlayUI& ui) {
    GameObject& canvas = ui::Canvas(world, "LevelCompleteCanvas", 5);
    ui::Image(world, "LevelCompleteBackdrop", canvas, {.Stretch = true}, {0.05f, 0.1f, 0.2f, 0.85f});
    game::PlayUI* p = &ui;
    GameObject& complete = Dialog(world, "LevelCompletePanel", canvas, {1200, 700}, "Level complete!", true);
    ui::Label(world, "LevelRewardCaption", complete, {{0.5f, 0.5f}, {0, 110}, {900, 80}}, "Coins earned", 50);
    ui.LevelRewardText =
        &ui::Label(world, "LevelRewardText", complete, {{0.5f, 0.5f}, {0, 10}, {900, 120}}, "0", 100, Amber);
    ui.LevelRewardText->Bold = true;
    Bound(world, "NextLevelButton", complete, {{0.5f, 0.5f}, {0, -150}, {500, 140}}, "NEXT LEVEL", Green,
          [p] { p->OnNextLevelButtonClicked(); });
    Bound(world, "CompleteHomeButton", complete, {{0.5f, 0}, {-260, 80}, {300, 110}}, "HOME", Grey,
          [p] { p->OnHomeButtonClicked(); });
    Bound(world, "CompleteReplayButton", complete, {{0.5f, 0}, {260, 80}, {300, 110}}, "REPLAY", Blue,
          [p] { p->OnReplayButtonClicked(); });
    ui.LevelCompletePanel = &complete;

    GameObject& feedback = Dialog(world, "FeedbackPanel", canvas, {1100, 560}, "Enjoying Cargo Truck?");
    Bound(world, "RateUsButton", feedback, {{0.5f, 0.5f}, {-200, -80}, {340, 140}}, "RATE US", Amber,
          [p] { p->OnRateUsButtonClick(); });
    Bound(world, "CloseFeedbackButton", feedback, {{0.5f, 0.5f}, {200, -80}, {340, 140}}, "LATER", Grey,
          [p] { p->OnCloseFeedbackButtonClick(); });
    ui.FeedbackPanel = &feedback;

    GameObject& offer = Dialog(world, "DoubleRewardPanel", canvas, {1100, 620}, "Multiply your coins!");
    Button& watch = Bound(world, "WatchAdButton", offer, {{0.5f, 0.5f}, {0, -20}, {420, 170}}, "2X", Green,
                          [p] { p->OnGetRewardClick(); });
    ui.WatchAdText = &watch.GetGameObject();
    Bound(world, "CloseDoubleRewardButton", offer, {{1, 1}, {-70, -70}, {100, 100}}, "X", Red,
          [p] { p->OnCloseDoubleRewardPanel(); });
    ui.DoubleRewardPanel = &offer;

    GameObject& coins = ui::Rect(world, "Coins", canvas, {{0.5f, 0.5f}, {0, 380}, {600, 120}});
    ui::Label(world, "CoinsLabel", coins, {.Stretch = true}, "+ coins!", 80, Amber).Bold = true;
    coins.SetActive(false);
    ui.Coins = &coins;
    GameObject& effects =
        ui::Rect(world, "LevelCompleteEffects", canvas, {{0.5f, 1}, {0, -120}, {1400, 160}});
    ui::Label(world, "LevelCompleteStars", effects, {.Stretch = true}, "\u2605  \u2605  \u2605", 120, Amber);
    effects.SetActive(false);
    ui.LevelCompleteEffects = &effects;
    ui.NoAdOnCompleteCanvas =
        &Notice(world, "NoAdOnCompleteCanvas", canvas, "No video available right now", -420);
    ui.LevelCompleteCanvas = &canvas;
    canvas.SetActive(false);
}

} // namespace

void BuildScreens(World& world, game::PlayUI& ui, game::LevelManager& level) {
    DrivingCanvas(world, ui);
    OnFootCanvas(world, level, ui);
    GameObject& panels = ui::Canvas(world, "PanelsCanvas", 3);
    CargoPanels(world, level, panels);
    OutcomePanels(world, ui, panels);
    SettingsPanel(world, ui, panels);
    CompleteCanvas(world, ui);
    for (game::LevelFail* hazard : world.FindObjectsOfType<game::LevelFail>(true))
        hazard->PlayPanel = ui.PlayPanel;
}

} // namespace scenes::gameplay
