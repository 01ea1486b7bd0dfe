// PlayUI: what the player operates while driving besides pedals and steering — the engine
// start, the controls' layout per control type and side, the four cameras, headlights, the gear
// lever's beep and the indicators — plus the cargo loading, the coupling instruction and the
// level's settings panel.

#include "level/PlayUI.h"

#include "level/FirstPerson.h"
#include "level/GamePlay.h"
#include "level/LevelManager.h"

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/MobileInput.h"
#include "vehicles/TruckController.h"

namespace game {

namespace {

void Activate(const engine::Ref<engine::GameObject>& object, bool active = true) {
    if (object) object->SetActive(active);
}

MobileInput* Input() {
    return engine::World::Current().FindService<MobileInput>();
}

TruckController* ActiveTruck() {
    GamePlay* truck = GamePlay::Instance.Get();
    return truck ? truck->Truck() : nullptr;
}

} // namespace

// --- Engine start ---------------------------------------------------------------------------

// The engine starts once per level, from the driver's seat: not on foot (the desktop's engine
// key reaches this without the button showing), and not again once running, which would open
// the cargo panel a second time.
void PlayUI::OnStartEngineClick() {
    GamePlay* truck = GamePlay::Instance.Get();
    if (!DrivingCanvas || !DrivingCanvas->ActiveInHierarchy() || (truck && truck->IsEngineOn)) return;
    if (truck) truck->StartEngine();
    Activate(PlayPanel);
    SetDefaultSettings();
    SetControls();
    PlayClick();
}

// The dashboard's engine button pressed on foot (the desktop's E, a pad's Y: the on-screen one
// shows only in the truck) gets in while the enter button shows, as that button does.
bool PlayUI::EnterTheTruckFromTheDoor() {
    LevelManager* level = LevelManager::Instance.Get();
    engine::GameObject* character = level ? level->FirstPersonCharacter.Get() : nullptr;
    auto* onFoot =
        character && character->ActiveInHierarchy() ? character->GetComponent<FirstPerson>() : nullptr;
    if (!onFoot || !onFoot->EnterButton || !onFoot->EnterButton->ActiveInHierarchy()) return false;
    onFoot->OnEnterButtonClick();
    return true;
}

// The dashboard's engine and indicator buttons and the gear lever of the driving controls call
// the level's handlers while this level screen lives.
void PlayUI::HookDrivingInput() {
    MobileInput* input = Input();
    if (!input) return;
    input->SetHandler(DashboardButton::StartEngine, [this] {
        if (!EnterTheTruckFromTheDoor()) OnStartEngineClick();
    });
    input->SetHandler(DashboardButton::LeftIndicator, [this] { OnLeftIndicatorClick(); });
    input->SetHandler(DashboardButton::RightIndicator, [this] { OnRightIndicatorClick(); });
    input->SetHandler(DashboardButton::HazardLights, [this] { OnHazardIndicatorClick(); });
    // The keys for the HUD's headlights and camera buttons work while those buttons could be
    // clicked: the HUD shown, the game running and no outcome or settings panel over it.
    input->SetHandler(DashboardButton::Headlights, [this] {
        if (IsDriving()) OnHeadlightsButtonClick();
    });
    input->SetHandler(DashboardButton::Camera, [this] {
        if (IsDriving()) OnChangeCameraClick();
    });
    // The lever outlives the level: a new level's truck starts in drive, and so does its lever.
    if (input->Gear.Position() != GearPosition::Drive) input->Gear.SetValue(0);
    engine::Ref<PlayUI> self(this);
    GearListener = input->Gear.AddListener([self](GearPosition position) {
        if (PlayUI* ui = self.Get()) ui->OnGearPositionChanged(position);
    });
}

void PlayUI::UnhookDrivingInput() {
    MobileInput* input = Input();
    if (!input) return;
    for (DashboardButton button :
         {DashboardButton::StartEngine, DashboardButton::LeftIndicator, DashboardButton::RightIndicator,
          DashboardButton::HazardLights, DashboardButton::Headlights, DashboardButton::Camera})
        input->SetHandler(button, nullptr);
    input->Gear.RemoveListener(GearListener);
    GearListener = 0;
}

// --- Layout ---------------------------------------------------------------------------------

void PlayUI::ChangeControlSide(engine::RectTransform& ObjToChange,
                               const engine::RectTransform& ReferenceObj) {
    ObjToChange.AnchorMin = ReferenceObj.AnchorMin;
    ObjToChange.AnchorMax = ReferenceObj.AnchorMax;
    ObjToChange.Pivot = ReferenceObj.Pivot;
    ObjToChange.GetTransform().SetPosition(ReferenceObj.GetTransform().Position());
}

void PlayUI::SetControls() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    const int type = manager->GetControlType();
    const int side = manager->GetControlSide();
    if (side != 0 && side != 1) return;
    const bool left = side == 0;
    struct Move {
        const RectRef& Control;
        const RectRef& Place;
    };
    auto apply = [](std::initializer_list<Move> moves) {
        for (const Move& move : moves)
            if (move.Control && move.Place) ChangeControlSide(*move.Control, *move.Place);
    };
    if (type == 0 || type == 1) {
        apply({{Gas, left ? GasPositionInLeftControl : GasPositionInRightControl},
               {Brake, left ? BrakePositionInLeftControl : BrakePositionInRightControl},
               {Gear, left ? GearPositionInLeftControl : GearPositionInRightControl},
               {Steering, left ? SteeringPositionInLeftControl : SteeringPositionInRightControl},
               {RightButton, left ? RightButtonPositionInLeftControl : RightButtonPositionInRightControl},
               {LeftButton, left ? LeftButtonPositionInLeftControl : LeftButtonPositionInRightControl}});
    } else if (type == 2) {
        apply({{Gas, left ? GasPositionInLeftControl : GasPositionInRightControl},
               {Brake, left ? BrakePositionInTiltLeftControl : BrakePositionInTiltRightControl}});
    }
}

// --- Cameras and lights ---------------------------------------------------------------------

void PlayUI::OnChangeCameraClick() {
    GamePlay* truck = GamePlay::Instance.Get();
    auto show = [truck](engine::Ref<engine::GameObject> GamePlay::*camera, bool on) {
        if (truck) Activate(truck->*camera, on);
    };
    if (IsMainCameraOn) {
        IsMainCameraOn = false;
        Activate(DrivingMainCamera, false);
        IsDriverCameraOn = true;
        show(&GamePlay::DriverCamera, true);
    } else if (IsDriverCameraOn) {
        IsOnBodyCameraOn = true;
        IsDriverCameraOn = false;
        show(&GamePlay::OnBodyCamera, true);
        show(&GamePlay::DriverCamera, false);
    } else if (IsOnBodyCameraOn) {
        IsTopCameraOn = true;
        IsOnBodyCameraOn = false;
        show(&GamePlay::OnBodyCamera, false);
        show(&GamePlay::TopCamera, true);
    } else {
        IsMainCameraOn = true;
        IsTopCameraOn = false;
        show(&GamePlay::TopCamera, false);
        Activate(DrivingMainCamera, true);
    }
    PlayClick();
}

void PlayUI::OnHeadlightsButtonClick() {
    GamePlay* truck = GamePlay::Instance.Get();
    IsHeadlightsOn = !IsHeadlightsOn;
    if (truck) Activate(truck->Headlights, IsHeadlightsOn);
    Activate(HeadlightsOn, !IsHeadlightsOn);
    Activate(HeadlightsOff, IsHeadlightsOn);
    PlayClick();
}

// The package's lever shifts the truck; the level adds the reversing beep and the markers.
void PlayUI::OnGearPositionChanged(GearPosition position) {
    SoundManager* sound = SoundManager::Instance();
    const bool reverse = position == GearPosition::Reverse;
    if (sound) {
        if (reverse)
            sound->PlayReverseBeep();
        else
            sound->StopReverseBeep();
    }
    ShowGearMarkers(position);
}

void PlayUI::ShowGearMarkers(GearPosition position) {
    Activate(GearReverseMarker, position == GearPosition::Reverse);
    Activate(GearNeutralMarker, position == GearPosition::Neutral);
    Activate(GearDriveMarker, position == GearPosition::Drive);
}

void PlayUI::OnLeftIndicatorClick() {
    using Indicators = TruckController::Indicators;
    TruckController* truck = ActiveTruck();
    if (truck && truck->IndicatorState() == Indicators::Left) {
        truck->SetIndicators(Indicators::Off);
        Activate(LefttIndiGlow, false);
    } else {
        if (truck) truck->SetIndicators(Indicators::Left);
        Activate(RightIndiGlow, false);
        Activate(LefttIndiGlow, true);
    }
    PlayClick();
}

void PlayUI::OnRightIndicatorClick() {
    using Indicators = TruckController::Indicators;
    TruckController* truck = ActiveTruck();
    if (truck && truck->IndicatorState() == Indicators::Right) {
        truck->SetIndicators(Indicators::Off);
        Activate(RightIndiGlow, false);
    } else {
        if (truck) truck->SetIndicators(Indicators::Right);
        Activate(RightIndiGlow, true);
        Activate(LefttIndiGlow, false);
    }
    PlayClick();
}

void PlayUI::OnHazardIndicatorClick() {
    using Indicators = TruckController::Indicators;
    TruckController* truck = ActiveTruck();
    if (!truck) return;
    if (truck->IndicatorState() == Indicators::All) {
        truck->SetIndicators(Indicators::Off);
        Activate(HazardGlow, false);
    } else {
        truck->SetIndicators(Indicators::All);
        Activate(HazardGlow, true);
        Activate(LefttIndiGlow, false);
        Activate(RightIndiGlow, false);
    }
}

// --- Cargo loading and coupling -------------------------------------------------------------

void PlayUI::LoadingCargo() {
    StartSequence(CargoLoading());
}

engine::Sequence PlayUI::CargoLoading() {
    SetTruckSound(false);
    Activate(LoadingCargoPanel);
    AdsManager::Instance().ShowInterstitial();
    auto moveOn = [] { return AdsManager::Instance().MoveOnAfterAd(); };
    co_await engine::WaitUntil(std::move(moveOn));
    co_await engine::WaitForSeconds(3);
    SetTruckSound(true);
    AdsManager::Instance().HideBanner_Admob(1);
    Activate(LoadingCargoPanel, false);
    StartCountdown();
}

void PlayUI::AttachTruckInstruction() {
    StartSequence(AttachTruck());
}

engine::Sequence PlayUI::AttachTruck() {
    Activate(AttachTruckPanel);
    co_await engine::WaitForSeconds(3);
    Activate(AttachTruckPanel, false);
}

// --- Settings -------------------------------------------------------------------------------

void PlayUI::SetDefaultSettings() {
    Settings.SetDefaultSettings();
}

void PlayUI::OnSettingsButtonClick() {
    Activate(SettingsPanel);
    AdsManager::Instance().ShowBanner_Admob(1);
    SetTruckSound(false);
    PlayClick();
    engine::Time::SetScale(0);
}

void PlayUI::OnBackFromSettingsButtonClick() {
    AdsManager::Instance().HideBanner_Admob(1);
    SetTruckSound(true);
    Activate(SettingsPanel, false);
    SetDefaultSettings();
    SetControls(); // the steering wheel's widget re-initialises itself where it now stands
    PlayClick();
    engine::Time::SetScale(1);
}

} // namespace game
