#include "level/GamePlay.h"

#include "level/LevelManager.h"
#include "level/PlayUI.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/vehicles/TruckController.h"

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
    if (engine::TruckController* truck = Truck()) truck->SemiAutomaticGear = true;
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

engine::TruckController* GamePlay::Truck() const {
    return GetGameObject().GetComponent<engine::TruckController>();
}

bool GamePlay::SelectedTruckPullsTrailer() {
    GameManager* manager = GameManager::Instance();
    return manager && manager->SelectedTruck && manager->SelectedTruck->Id > 2;
}

void GamePlay::SetEngineSoundVolume() {
    engine::Transform* group = GetTransform().FindDeep(engine::TruckController::AudioGroupName);
    engineSoundAudioSource = group ? &group->GetGameObject() : nullptr;
    if (engineSoundAudioSource) engineSoundAudioSource->SetActive(false);
}

void GamePlay::StartEngine() {
    if (engine::TruckController* truck = Truck()) truck->StartEngine();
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
        if (PlayUI* ui = PlayUI::Instance.Get()) ui->LevelFail(WaterReason);
    }
}

void GamePlay::OnTriggerStay(engine::GameObject& other) {
    if (other.Tag == "Parking") CountParkingStep();
    if (other.Tag == "Gate" && IsEngineOn && (!SelectedTruckPullsTrailer() || IsTrailerAttached))
        SetGateOpen(other, true);
}

void GamePlay::OnTriggerExit(engine::GameObject& other) {
    if (other.Tag == "Gate") SetGateOpen(other, false);
}

// One count per physics step, however many of the truck's colliders are in the zone, so the
// time a truck must stand there does not depend on how its body is built.
void GamePlay::CountParkingStep() {
    if (SelectedTruckPullsTrailer() && !IsTrailerAttached) return;
    long step = GetWorld().Time.FixedStepCount;
    if (step == LastParkingStep) return;
    LastParkingStep = step;
    if (ParkingStayTime > ParkingStepsToComplete - 2) {
        if (PlayUI* ui = PlayUI::Instance.Get()) ui->ShowLevelComplete();
    }
    ++ParkingStayTime;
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
