#pragma once
// The level scene's set-up: on its first frame it activates the chosen level's content, places
// the chosen truck, trailer and on-foot character on the level's markers and gives the level
// its look from the catalogue (green day, snow, rain, night). Later it opens the cargo panel
// that fits the truck and trailer, shows the chosen cargo and starts the cargo loading.

#include "core/LevelChoice.h"
#include "core/LevelItem.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Light.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class AudioSource;
class Camera;
class Terrain;
struct Material;
struct SkyboxMaterial;
struct TerrainLayer;
class Texture;
} // namespace engine

namespace game {

class LevelManager : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    template <size_t N> using Objects = std::array<ObjectRef, N>;
    using LevelObjects = std::vector<ObjectRef>; // one per level of a set, in level order

    // The set-up controller of the loaded level scene.
    static engine::Ref<LevelManager> Instance;

    ObjectRef AllData; // parent of the level content, hidden on the complete screen
    // The sun; an audio source on its object, disabled in the scene, is the rain's sound.
    engine::Ref<engine::Light> DirectionalLight;
    // The thunder that the rain look's lightning sets off, half a second after its brightest flash.
    engine::Ref<engine::AudioSource> Thunder;
    std::shared_ptr<engine::Material> RockMat, RoadMat, RoadSidesMat;
    std::shared_ptr<engine::Texture> RockSnowTex, RoadSnowTex, RoadSideSnowTex;
    std::shared_ptr<engine::Texture> RockSimpleTex, RoadSimpleTex, RoadSideSimpleTex;
    std::shared_ptr<engine::SkyboxMaterial> GreenSky, NightSky, SnowSky, RainSky;
    ObjectRef SnowTrees, GreenTrees, RainTrees;
    engine::Ref<engine::Terrain> trn;
    // Flat ground round the terrain that only the minimap draws, in the terrain's look, so the map
    // shows ground, not its empty background, past the level's edge.
    engine::Ref<engine::Terrain> MapGround;
    std::vector<engine::TerrainLayer> SnowLayers, GreenLayers;
    ObjectRef Road;
    ObjectRef CargoSelectionPanel1, CargoSelectionPanel2, CargoSelectionPanel3;
    ObjectRef FirstPersonCharacter;
    engine::Ref<engine::Camera> DrivingCamera, FPCamera;
    ObjectRef OffroadMap, HillMap;
    Objects<5> Trucks;
    Objects<3> Trailers;
    Objects<3> Trailer1AttachPoints, Trailer2AttachPoints, Trailer3AttachPoints;
    std::vector<ObjectRef> Truck1Cargo, Truck2Cargo, Trailer1Cargo, Trailer2Cargo, Trailer3Cargo;
    LevelObjects HillLevels, OffroadLevels;
    LevelObjects TruckStartPositionHillLevels, TruckStartPositionOffroadLevels;
    LevelObjects TrailerStartPositionHillLevels, TrailerStartPositionOffroadLevels;
    LevelObjects FPStartPositionHillLevels, FPStartPositionOffroadLevels;

    // The light around the scene per look (green day, snow, rain, night): ambient and haze.
    struct Atmosphere {
        engine::Color Ambient;
        engine::Color Fog;
        float FogDensity = 0.004f;
    };
    std::array<Atmosphere, 4> Atmospheres{};

    std::vector<engine::Vector3> Route; // the chosen level's route, world points, start to parking
    // Metres: a truck whose origin sinks below this has fallen off the level's ground.
    float FallFloor = -1e9f;
    // The level's confetti over its parking zone, inactive until the level is completed.
    ObjectRef ParkingCelebration;

    // What the player chose, set when the scene is built; the three indices below follow it.
    LevelChoice Choice;
    int RewardAmount = 0;  // coins paid on completion; set by the cargo buttons
    int SelectedLevel = 0; // 0-based level index in its set
    int SelectedTruck = 0;
    int SelectedTrailer = 3; // 3: the truck pulls no trailer

    using Environment = LevelLook;
    // The catalogue's look of the chosen set's level at a 0-based index; none past the set's end.
    std::optional<Environment> EnvironmentOf(int selectedLevel) const;
    // Whether the chosen level's look is one a player drives with the headlights on (night).
    bool HeadlightsLook() const;
    // "CameraFar", default 150.
    static int CameraFarSetting();

    void SetLevel();
    void SetTruck();
    void SetTrailer();
    void SetTrailerAttachPoint();
    void SetCameraFar();
    void SetFirstPersonCharacter();
    void SetEnvironment();
    // Opens the cargo panel for the truck and trailer (none for an unknown trailer) and shows
    // banner 1 in every case.
    void ShowCargoSelectionPanel();
    // Shows the cargo of that index, closes the panels and starts the cargo loading.
    void SelectCargo(int cargo);
    void SetRewardAmount(int Reward) { RewardAmount = Reward; }
    void DisableAllData();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Sequence RainEffect();
    void ApplyLook(Environment environment);
    void SetTextures(bool snow);
    void SetSun(float intensity, engine::LightShadows shadows);
    void SetSky(const std::shared_ptr<engine::SkyboxMaterial>& sky, const Atmosphere& atmosphere);
    const LevelObjects& ModeList(const LevelObjects& hill, const LevelObjects& offroad) const;
    // The object of the chosen level in a per-level list; empty past the list's end.
    ObjectRef AtLevel(const LevelObjects& list) const;
    std::vector<ObjectRef>* CargoList();
    bool Offroad = false;
};

} // namespace game
