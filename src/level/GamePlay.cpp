#include "level/GamePlay.h"

#include "level/LevelManager.h"
#include "level/ParkingBay.h"
#include "level/PlayUI.h"

#include "core/GameManager.h"
#include "core/Haptics.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "vehicles/TrailerController.h"
#include "vehicles/TruckController.h"

namespace game {

engine::Ref<GamePlay> GamePlay::Instance;

namespace {

void SetFar(const engine::Ref<engine::GameObject>& object, float far) {
    if (!object) return;
    if (auto* camera = object->GetComponentInChildren<engine::Camera>(true)) camera->FarClip = far;
}

// Every light under an object, switched on or not.
void LightsUnder(engine::Transform& transform, std::vector<engine::Ref<engine::Light>>& lights) {
    for (engine::Light* light : transform.GetGameObject().GetComponents<engine::Light>())
        lights.emplace_back(light);
    for (int i = 0; i < transform.ChildCount(); ++i)
        LightsUnder(*transform.GetChild(i), lights);
}

} // namespace

void GamePlay::Awake() {
    Instance = this;
}

void GamePlay::Start() {
    if (TruckController* truck = Truck()) truck->SemiAutomaticGear = true;
    SetEngineSoundVolume();
    float far = static_cast<float>(LevelManager::CameraFarSetting());
    SetFar(DriverCamera, far);
    SetFar(TopCamera, far);
    SetFar(OnBodyCamera, far);
    // The headlights start off. In a look where a player drives with them, the renderer readies
    // their shaders now, not at the first switch; elsewhere nothing is compiled for them unless
    // they are switched on.
    auto* look = GetWorld().FindService<engine::RenderSettings>();
    LevelManager* level = LevelManager::Instance.Get();
    if (look && Headlights && level && level->HeadlightsLook())
        LightsUnder(Headlights->GetTransform(), look->StandbyLights);
}

void GamePlay::FixedUpdate() {
    WatchTheFall();
    WatchTheTipping();
}

// A truck that left the ground where nothing holds it fails the level as the water does.
void GamePlay::WatchTheFall() {
    LevelManager* level = LevelManager::Instance.Get();
    if (!level || GetTransform().Position().y >= level->FallFloor) return;
    if (PlayUI* ui = PlayUI::Instance.Get()) ui->LevelFail(FallReason);
}

// A truck on its side or roof cannot right itself: after a few seconds there the level fails,
// rather than leaving the player stuck until the countdown ends.
void GamePlay::WatchTheTipping() {
    // Past about 70 degrees of roll or pitch the wheels no longer carry it.
    constexpr float Upright = 0.34f;
    if (GetTransform().Up().y >= Upright) {
        TippedFor = 0;
        return;
    }
    TippedFor += GetWorld().Time.FixedDeltaTime;
    if (TippedFor < TippedSeconds) return;
    if (PlayUI* ui = PlayUI::Instance.Get()) ui->LevelFail(TippedReason);
}

TruckController* GamePlay::Truck() const {
    return GetGameObject().GetComponent<TruckController>();
}

bool GamePlay::SelectedTruckPullsTrailer() {
    LevelManager* level = LevelManager::Instance.Get();
    return level && level->Choice.TruckPullsTrailer();
}

void GamePlay::SetEngineSoundVolume() {
    engine::Transform* group = GetTransform().FindDeep(TruckController::AudioGroupName);
    engineSoundAudioSource = group ? &group->GetGameObject() : nullptr;
    if (engineSoundAudioSource) engineSoundAudioSource->SetActive(false);
}

void GamePlay::StartEngine() {
    if (TruckController* truck = Truck()) truck->StartEngine();
    if (engineSoundAudioSource) engineSoundAudioSource->SetActive(true);
    IsEngineOn = true;
    if (Lights) Lights->SetActive(true);
    if (!SelectedTruckPullsTrailer()) {
        if (LevelManager* level = LevelManager::Instance.Get()) level->ShowCargoSelectionPanel();
    } else if (PlayUI* ui = PlayUI::Instance.Get()) {
        ui->AttachTruckInstruction();
    }
}

void GamePlay::OnTriggerEnter(engine::GameObject& other) {
    if (other.Tag == "LandSliding") DropStones();
    if (other.Tag == "Water") {
        Plunge(other);
        if (!GameManager::Instance() || !GameManager::Instance()->IsGameEnded)
            Haptics::Pulse(Haptics::WaterMilliseconds);
        if (PlayUI* ui = PlayUI::Instance.Get()) ui->LevelFail(WaterReason);
    }
}

void GamePlay::OnTriggerStay(engine::GameObject& other) {
    if (other.Tag == "Parking") CountParkingStep(other);
    if (other.Tag == "Gate" && IsEngineOn && (!SelectedTruckPullsTrailer() || IsTrailerAttached))
        SetGateOpen(other, true);
}

void GamePlay::OnTriggerExit(engine::GameObject& other) {
    if (other.Tag == "Gate") SetGateOpen(other, false);
}

// One count per physics step, however many of the truck's colliders are in the zone, so the
// time a truck must stand there does not depend on how its body is built; and only while the
// whole rig is in the bay, so that one rolling through never stays long enough.
void GamePlay::CountParkingStep(engine::GameObject& bay) {
    if (SelectedTruckPullsTrailer() && !IsTrailerAttached) return;
    if (!RigInBay(bay)) return;
    long step = GetWorld().Time.FixedStepCount;
    if (step == LastParkingStep) return;
    LastParkingStep = step;
    if (ParkingStayTime > ParkingStepsToComplete - 2) {
        if (PlayUI* ui = PlayUI::Instance.Get()) ui->ShowLevelComplete();
    }
    ++ParkingStayTime;
}

bool GamePlay::RigInBay(engine::GameObject& bay) const {
    auto* box = bay.GetComponent<engine::BoxCollider>();
    TruckController* truck = Truck();
    if (!box || !truck) return true;
    const TruckSettings& s = truck->Settings;
    const float front = s.ChassisLength / 2 + ParkingBay::Bumper;
    if (!ParkingBay::Holds(bay.GetTransform(), box->Size, box->Center, GetTransform(), s.Width / 2, front,
                           -front))
        return false;
    TrailerController* trailer = truck->Trailer();
    if (!trailer) return true;
    const TrailerSettings& t = trailer->Settings;
    return ParkingBay::Holds(bay.GetTransform(), box->Size, box->Center, trailer->GetTransform(), t.Width / 2,
                             t.Length / 2, -t.Length / 2);
}

void GamePlay::DropStones() {
    engine::GameObject* things = GetWorld().Find("LandSlidingThings");
    ENGINE_ASSERT(things != nullptr,
                  "a LandSliding zone needs an active LandSlidingThings object in its level");
    engine::Transform* stones = things->GetTransform().Find("Stones");
    ENGINE_ASSERT(stones != nullptr, "LandSlidingThings needs a child named Stones");
    stones->GetGameObject().SetActive(true);
}

// The gate's motor runs each time the door starts to move, not on every step in the zone.
void GamePlay::SetGateOpen(engine::GameObject& gate, bool open) {
    auto* animator = gate.GetComponent<engine::Animator>();
    ENGINE_ASSERT(animator != nullptr, "a Gate zone needs an animator on the same object");
    bool moves = animator->GetBool("GateOpen") != open;
    if (!animator->SetBool("GateOpen", open) || !moves) return;
    if (auto* motor = gate.GetComponent<engine::AudioSource>()) motor->Play();
}

// The splash of the truck going in, once however many of its colliders enter the water.
void GamePlay::Plunge(engine::GameObject& water) {
    auto* splash = water.GetComponent<engine::AudioSource>();
    if (splash && !splash->IsPlaying()) splash->Play();
}

} // namespace game
