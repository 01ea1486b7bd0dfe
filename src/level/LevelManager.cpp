/*
 * Sets up the level scene from the player's choice and later runs its cargo selection. Start calls
 * the setters in a fixed order: SetLevel stores the set and level index that ModeList and AtLevel
 * use to pick each marker, and SetTruck stores the truck index that the trailer's attach point
 * depends on. The look comes last: it is read from the catalogue and applied to the ground, sky,
 * trees, sun and shared materials, and rain also starts an endless lightning sequence.
 * ShowCargoSelectionPanel and SelectCargo then work from the truck and trailer indices stored
 * during set-up.
 */
#include "level/LevelManager.h"

#include "level/GamePlay.h"
#include "level/PlayUI.h"

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundMix.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Terrain.h"

namespace game {

engine::Ref<LevelManager> LevelManager::Instance;

namespace {

// An empty reference is skipped, so callers can pass the result of AtLevel or an unassigned scene
// object without checking it.
void Activate(const engine::Ref<engine::GameObject>& object, bool active = true) {
    if (object) object->SetActive(active);
}

// Copies a marker's world position, then its rotation.
void PlaceOn(engine::GameObject& object, const engine::Ref<engine::GameObject>& marker) {
    // AtLevel returns an empty reference for a level without a marker, and this stops it before it
    // is dereferenced.
    ENGINE_ASSERT(marker, "the level scene needs a start marker for every level");
    object.GetTransform().SetPosition(marker->GetTransform().Position());
    object.GetTransform().SetRotation(marker->GetTransform().Rotation());
}

} // namespace

int LevelManager::CameraFarSetting() {
    auto* prefs = engine::World::Current().FindService<engine::PreferenceStore>();
    // The default appears twice because it covers two cases: no preference store at all, and a
    // store without the key.
    return prefs ? prefs->GetInt("CameraFar", 150) : 150;
}

void LevelManager::Awake() {
    // Published in Awake, before the set-up in Start, for code that reaches this controller
    // through Instance.
    Instance = this;
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopReverseBeep();
        if (sound->BackgroundLoop) sound->BackgroundLoop->Volume = engine::SoundMix::MusicInLevel;
    }
    if (GameManager* manager = GameManager::Instance()) manager->IsGameEnded = false;
    if (DrivingCamera) DrivingCamera->FarClip = static_cast<float>(CameraFarSetting());
}

// SetLevel must stay first, since the placing of truck, trailer and character reads Offroad and
// SelectedLevel. SetTruck must precede SetTrailer, which uses SelectedTruck to choose the attach
// point.
void LevelManager::Start() {
    SetLevel();
    SetTruck();
    SetTrailer();
    SetCameraFar();
    SetFirstPersonCharacter();
    SetEnvironment();
}

const LevelManager::LevelObjects& LevelManager::ModeList(const LevelObjects& hill,
                                                         const LevelObjects& offroad) const {
    return Offroad ? offroad : hill;
}

LevelManager::ObjectRef LevelManager::AtLevel(const LevelObjects& list) const {
    // The negative test comes before the cast, which would otherwise turn -1 into a huge index.
    if (SelectedLevel < 0 || static_cast<size_t>(SelectedLevel) >= list.size()) return {};
    return list[static_cast<size_t>(SelectedLevel)];
}

// No game manager and an index outside the set both give an empty result, which callers treat as
// having no look to apply.
std::optional<LevelManager::Environment> LevelManager::EnvironmentOf(int selectedLevel) const {
    const GameManager* manager = GameManager::Instance();
    if (!manager) return std::nullopt;
    const LevelItemList& set = Offroad ? manager->OffroadLevelsDataList : manager->HillLevelsDataList;
    if (selectedLevel < 0 || static_cast<size_t>(selectedLevel) >= set.size()) return std::nullopt;
    return set[static_cast<size_t>(selectedLevel)]->Look;
}

void LevelManager::SetLevel() {
    // Set before the lists are used below: ModeList chooses between the hill and off-road lists by
    // this flag.
    Offroad = Choice.Offroad;
    SelectedLevel = Choice.LevelIndex();
    Activate(AtLevel(ModeList(HillLevels, OffroadLevels)));
    Activate(Road, !Offroad);
    Activate(HillMap, !Offroad);
    Activate(OffroadMap, Offroad);
}

void LevelManager::SetTruck() {
    SelectedTruck = Choice.TruckIndex();
    ENGINE_ASSERT(SelectedTruck >= 0 && static_cast<size_t>(SelectedTruck) < Trucks.size() &&
                      Trucks[SelectedTruck],
                  "the level scene needs all five trucks");
    // Moved to its marker first and activated afterwards, so the truck becomes active at its start
    // position.
    PlaceOn(*Trucks[SelectedTruck],
            AtLevel(ModeList(TruckStartPositionHillLevels, TruckStartPositionOffroadLevels)));
    Trucks[SelectedTruck]->SetActive(true);
}

void LevelManager::SetTrailer() {
    // The choice counts trailers from 1, with 0 for none. The index 3 lies outside the three
    // trailers, so attach points and cargo lists for trailers 0 to 2 do not match it.
    if (Choice.Trailer == 0) {
        SelectedTrailer = 3;
        return;
    }
    SelectedTrailer = Choice.TrailerIndex();
    // The cast makes a negative index very large, so the one comparison rejects both ends of the
    // range.
    ENGINE_ASSERT(static_cast<size_t>(SelectedTrailer) < Trailers.size() && Trailers[SelectedTrailer],
                  "the level scene needs all three trailers");
    PlaceOn(*Trailers[SelectedTrailer],
            AtLevel(ModeList(TrailerStartPositionHillLevels, TrailerStartPositionOffroadLevels)));
    Trailers[SelectedTrailer]->SetActive(true);
    SetTrailerAttachPoint();
}

void LevelManager::SetTrailerAttachPoint() {
    const Objects<3>* points = SelectedTrailer == 0   ? &Trailer1AttachPoints
                               : SelectedTrailer == 1 ? &Trailer2AttachPoints
                               : SelectedTrailer == 2 ? &Trailer3AttachPoints
                                                      : nullptr;
    // Trucks 2, 3 and 4 use attach points 0, 1 and 2 of the trailer's own set; trucks 0 and 1 give
    // a negative index and activate none. Truck 3 with trailer 1, for example, activates
    // Trailer2AttachPoints[1].
    int index = SelectedTruck - 2;
    if (points && index >= 0 && index < 3) Activate((*points)[index]);
}

void LevelManager::SetCameraFar() {
    float far = static_cast<float>(CameraFarSetting());
    if (DrivingCamera) DrivingCamera->FarClip = far;
    if (FPCamera) FPCamera->FarClip = far;
}

void LevelManager::SetFirstPersonCharacter() {
    // The character is optional, but once it exists its level needs a start marker, or PlaceOn
    // asserts.
    if (!FirstPersonCharacter) return;
    PlaceOn(*FirstPersonCharacter,
            AtLevel(ModeList(FPStartPositionHillLevels, FPStartPositionOffroadLevels)));
    FirstPersonCharacter->SetActive(true);
}

bool LevelManager::HeadlightsLook() const {
    // An empty look compares unequal to Night, so a level outside the catalogue reports false.
    return EnvironmentOf(SelectedLevel) == Environment::Night;
}

void LevelManager::SetEnvironment() {
    // Without a catalogue entry the scene keeps the look it was built with.
    if (std::optional<Environment> look = EnvironmentOf(SelectedLevel)) ApplyLook(*look);
}

// The look's numeric value indexes both Atmospheres and the local list of skies, so those two and
// the enum must keep the same order. A new look needs an entry in each, as well as a case in the
// switch.
void LevelManager::ApplyLook(Environment environment) {
    const bool snow = environment == Environment::Snow;
    for (engine::Terrain* ground : {trn.Get(), MapGround.Get()})
        if (ground) {
            ground->Layers = snow ? SnowLayers : GreenLayers;
            // The terrain is told of the change after its layers have been replaced.
            ground->MarkChanged();
        }
    const Atmosphere& air = Atmospheres[static_cast<size_t>(environment)];
    const std::shared_ptr<engine::SkyboxMaterial> skies[] = {GreenSky, SnowSky, RainSky, NightSky};
    SetSky(skies[static_cast<size_t>(environment)], air);
    // Night has no trees of its own and shares the green ones with the day.
    Activate(environment == Environment::Snow   ? SnowTrees
             : environment == Environment::Rain ? RainTrees
                                                : GreenTrees);
    GamePlay* truck = GamePlay::Instance.Get();
    switch (environment) {
    case Environment::GreenDay:
        SetSun(1.0f, engine::LightShadows::Soft);
        SetTextures(false);
        break;
    case Environment::Night:
        SetSun(0.1f, engine::LightShadows::None);
        SetTextures(false);
        break;
    case Environment::Snow:
        SetSun(0.7f, engine::LightShadows::Soft);
        SetTextures(true);
        if (truck) Activate(truck->Snow);
        break;
    case Environment::Rain:
        SetSun(0.1f, engine::LightShadows::None);
        if (truck) Activate(truck->Rain);
        SetTextures(false);
        // From its first step the sequence sets the sun's intensity itself, replacing the 0.1
        // above; the shadows stay off because it does not touch them.
        StartSequence(RainEffect());
        break;
    }
}

void LevelManager::SetSky(const std::shared_ptr<engine::SkyboxMaterial>& sky, const Atmosphere& atmosphere) {
    auto* settings = GetWorld().FindService<engine::RenderSettings>();
    if (!settings) return;
    // A missing sky keeps the current skybox, while the ambient light and fog still change to the
    // new look.
    if (sky) settings->Skybox = sky;
    settings->Ambient = atmosphere.Ambient;
    settings->FogColor = atmosphere.Fog;
    settings->FogDensity = atmosphere.FogDensity;
}

void LevelManager::SetSun(float intensity, engine::LightShadows shadows) {
    if (!DirectionalLight) return;
    DirectionalLight->Intensity = intensity;
    DirectionalLight->Shadows = shadows;
}

// The materials are shared, so swapping a texture here changes each object drawn with them. Both
// cases assign a texture, so the result does not depend on what the material held before.
void LevelManager::SetTextures(bool snow) {
    if (RockMat) RockMat->MainTexture = snow ? RockSnowTex : RockSimpleTex;
    if (RoadMat) RoadMat->MainTexture = snow ? RoadSnowTex : RoadSimpleTex;
    if (RoadSidesMat) RoadSidesMat->MainTexture = snow ? RoadSideSnowTex : RoadSideSimpleTex;
}

// The rain's lightning: a flicker of the sun every 17 s of game time, frozen while paused, and
// its thunder half a second after the brightest flash.
engine::Sequence LevelManager::RainEffect() {
    if (DirectionalLight) {
        if (auto* sound = DirectionalLight->GetGameObject().GetComponent<engine::AudioSource>()) {
            // The source is disabled in the scene, so it has to be enabled before it can play.
            sound->SetEnabled(true);
            sound->Play();
        }
    }
    struct Step {
        float Intensity, Wait;
        bool Thunder = false;
    };
    // Each entry is an intensity and the seconds it is held: four of 0.5 s and a rest of 15 s at
    // 0.3 make up the 17 s cycle. Thunder belongs to the entry after the 1.5 flash, which places
    // it half a second later.
    static constexpr Step Flicker[] = {
        {1.0f, 0.5f}, {1.5f, 0.5f}, {0.5f, 0.5f, true}, {1.0f, 0.5f}, {0.3f, 15.0f}};
    for (;;) {
        for (const Step& step : Flicker) {
            // The references are tested at each step, not once before the loop, because the loop
            // runs on across waits during which they may become empty.
            if (DirectionalLight) DirectionalLight->Intensity = step.Intensity;
            if (step.Thunder && Thunder) Thunder->Play();
            co_await engine::WaitForSeconds(step.Wait);
        }
    }
}

// Panels are shared between trucks that carry their own load and trailers: truck 0 and trailer 0
// use the first, truck 1 and trailer 2 the second, trailer 1 the third. Truck 3 with trailer 1
// passes the first two tests and opens the third panel.
void LevelManager::ShowCargoSelectionPanel() {
    if (SelectedTruck == 0 || SelectedTrailer == 0)
        Activate(CargoSelectionPanel1);
    else if (SelectedTruck == 1 || SelectedTrailer == 2)
        Activate(CargoSelectionPanel2);
    else if (SelectedTrailer == 1)
        Activate(CargoSelectionPanel3);
    AdsManager::Instance().ShowBanner_Admob(1);
}

std::vector<LevelManager::ObjectRef>* LevelManager::CargoList() {
    // Trucks 0 and 1 are tested before the trailers, so their own cargo list wins whatever the
    // trailer index is. A truck from 2 up without a trailer matches nothing and gets null.
    if (SelectedTruck == 1) return &Truck2Cargo;
    if (SelectedTruck == 0) return &Truck1Cargo;
    if (SelectedTrailer == 2) return &Trailer3Cargo;
    if (SelectedTrailer == 1) return &Trailer2Cargo;
    if (SelectedTrailer == 0) return &Trailer1Cargo;
    return nullptr;
}

void LevelManager::SelectCargo(int cargo) {
    std::vector<ObjectRef>* list = CargoList();
    // A missing list or an index outside it shows no cargo, but the panels still close and the
    // loading still starts.
    if (list && cargo >= 0 && cargo < static_cast<int>(list->size()))
        Activate((*list)[static_cast<size_t>(cargo)]);
    // Closes all three panels, so it need not know which one was opened.
    Activate(CargoSelectionPanel1, false);
    Activate(CargoSelectionPanel2, false);
    Activate(CargoSelectionPanel3, false);
    if (PlayUI* ui = PlayUI::Instance.Get()) ui->LoadingCargo();
}

void LevelManager::DisableAllData() {
    Activate(AllData, false);
}

} // namespace game
