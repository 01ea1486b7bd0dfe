/*
 * Builds the playable level scene from the player's choice held by the game manager. The level
 * file is read first, and if it can't be loaded the world goes back to the main menu with nothing
 * built. Otherwise the scene's base objects are loaded and a LevelManager is filled step by step
 * with materials, cameras, level objects, start markers and the route. That LevelManager is the
 * shared state: later steps read what earlier ones stored in it, so the order of calls at the end
 * matters.
 */
#include "scenes/GamePlayScene.h"

#include "scenes/GamePlaySceneParts.h"

#include "level/ChaseCameraFollow.h"
#include "level/FirstPerson.h"
#include "level/FirstPersonWalker.h"
#include "level/LevelFile.h"
#include "level/LevelManager.h"
#include "level/ParkingBay.h"
#include "level/PlayUI.h"

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/picture/Texture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Minimap.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Terrain.h"
#include "platform/render/TextureRecipes.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneObjects.h"
#include "platform/ui/Image.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/VehicleData.h"

namespace scenes {

using namespace engine;
using namespace game;
using namespace gameplay;

namespace {

// The chosen truck and the trailer it tows, if any.
game::ParkingBay::Rig ChosenRig(const game::LevelChoice& choice) {
    // A trailer number of 0 or below means the truck drives alone: the trailer table is then not
    // consulted and the rig gets a null trailer.
    return game::ParkingBay::RigOf(VehicleData::Truck(choice.Truck),
                                   choice.Trailer > 0 ? &VehicleData::Trailer(choice.Trailer) : nullptr);
}

// The four looks' materials, textures, skies, ground layers and air.
void Looks(World& world, game::LevelManager& level) {
    auto settings = std::make_shared<RenderSettings>();
    // Only the quality level is carried over from settings already in the world; the other values
    // start from their defaults for this level.
    if (auto* existing = world.FindService<RenderSettings>()) settings->QualityLevel = existing->QualityLevel;
    world.Provide<RenderSettings>(settings);
    // These three materials are shared. The road, track and rock meshes are given them as they are
    // built, so they must exist before the level's content, and a change to one shows on every
    // mesh that uses it.
    level.RockMat = Look("Rock", {1, 1, 1, 1});
    level.RoadMat = Look("Road", {1, 1, 1, 1});
    level.RoadSidesMat = Look("RoadSides", {1, 1, 1, 1});
    level.RockSimpleTex = TextureRecipes::Make("Rock");
    level.RoadSimpleTex = TextureRecipes::Make("Road");
    level.RoadSideSimpleTex = TextureRecipes::Make("RoadSide");
    level.RockSnowTex = TextureRecipes::Make("RockSnow");
    level.RoadSnowTex = TextureRecipes::Make("RoadSnow");
    level.RoadSideSnowTex = TextureRecipes::Make("RoadSideSnow");
    level.GreenLayers = TextureRecipes::GreenLayers();
    level.SnowLayers = TextureRecipes::SnowLayers();
    level.GreenSky = SkyboxMaterial::GreenDay();
    level.SnowSky = SkyboxMaterial::Snow();
    level.RainSky = SkyboxMaterial::Rain();
    level.NightSky = SkyboxMaterial::Night();
    level.Atmospheres = {{{{0.62f, 0.64f, 0.68f, 1}, {0.75f, 0.86f, 0.96f, 1}, 0.004f},
                          {{0.66f, 0.68f, 0.72f, 1}, {0.85f, 0.87f, 0.9f, 1}, 0.008f},
                          {{0.36f, 0.38f, 0.42f, 1}, {0.42f, 0.45f, 0.5f, 1}, 0.01f},
                          {{0.1f, 0.11f, 0.18f, 1}, {0.06f, 0.07f, 0.15f, 1}, 0.006f}}};
}

// The sun, with the rain's sound on it (switched on by the rain look).
void Sun(const SceneObjects& scene, game::LevelManager& level) {
    level.DirectionalLight = &scene.Get<Light>("DirectionalLight");
    auto& rain = scene.Object("DirectionalLight").AddComponent<AudioSource>();
    // Looping, but silent at the start: it neither plays on waking nor is enabled.
    rain.Loop = true;
    rain.PlayOnAwake = false;
    rain.SetEnabled(false);
}

GameObject& Child(World& world, const std::string& name, GameObject& parent, bool active = true) {
    GameObject& object = world.CreateGameObject(name, &parent.GetTransform());
    object.SetActive(active);
    return object;
}

// The per-level objects and markers of both sets; only the chosen level is filled and placed.
void LevelsAndMarkers(World& world, const game::GameManager& manager, game::LevelManager& level,
                      GameObject& markers, const game::LevelDescription* chosen, bool offroad,
                      int chosenIndex) {
    // Pass 0 makes the hill set and pass 1 the offroad set. The references below pick that set's
    // lists, so one loop body fills both.
    for (int set = 0; set < 2; ++set) {
        const bool isOffroad = set == 1;
        const int count =
            static_cast<int>((isOffroad ? manager.OffroadLevelsDataList : manager.HillLevelsDataList).size());
        const std::string prefix = isOffroad ? "Offroad" : "Hill";
        auto& levels = isOffroad ? level.OffroadLevels : level.HillLevels;
        auto& trucks = isOffroad ? level.TruckStartPositionOffroadLevels : level.TruckStartPositionHillLevels;
        auto& trailers =
            isOffroad ? level.TrailerStartPositionOffroadLevels : level.TrailerStartPositionHillLevels;
        auto& feet = isOffroad ? level.FPStartPositionOffroadLevels : level.FPStartPositionHillLevels;
        GameObject& map = isOffroad ? *level.OffroadMap : *level.HillMap;
        for (int i = 0; i < count; ++i) {
            // Names count from 1 and list positions from 0: position 2 of the hill set is
            // "HillLevel3" with "HillTruckStart3".
            const std::string n = std::to_string(i + 1);
            // Every level gets an object and three markers, so the four lists of a set stay the
            // same length and one index fits them all. The level objects start inactive, the
            // markers active.
            levels.emplace_back(&Child(world, prefix + "Level" + n, map, false));
            GameObject& truck = Child(world, prefix + "TruckStart" + n, markers);
            GameObject& trailer = Child(world, prefix + "TrailerStart" + n, markers);
            GameObject& foot = Child(world, prefix + "FPStart" + n, markers);
            trucks.emplace_back(&truck);
            trailers.emplace_back(&trailer);
            feet.emplace_back(&foot);
            // Both the set and the position must match. With index 2 chosen in the hill set, only
            // pass 0 at i = 2 goes on; offroad position 2 keeps its markers unplaced.
            if (!chosen || isOffroad != offroad || i != chosenIndex) continue;
            // The file gives only X, Z and heading, so the height is taken from the level's
            // ground. The result is a local position, which matches the ground only while the
            // markers' parent stands unmoved and unturned.
            auto place = [chosen](GameObject& marker, const game::LevelMarker& m, float lift) {
                marker.GetTransform().LocalPosition = {m.X, chosen->HeightAt(m.X, m.Z) + lift, m.Z};
                marker.GetTransform().LocalRotation = Quaternion::Euler(0, m.Heading, 0);
            };
            place(truck, chosen->Truck, 0.05f);
            place(trailer, chosen->Trailer, 0.05f);
            place(foot, chosen->OnFoot, 0.1f);
        }
    }
}

// The chase camera and the on-foot character with its own camera.
void Cameras(const SceneObjects& scene, game::LevelManager& level, game::PlayUI& ui) {
    GameObject& chase = scene.Object("DrivingCamera");
    level.DrivingCamera = &scene.Get<Camera>("DrivingCamera");
    // High enough behind the truck to see over a parked trailer while reversing onto it.
    auto& follow = chase.AddComponent<ChaseCamera>();
    follow.TpsDistance = 11;
    follow.TpsHeight = 6;
    chase.AddComponent<game::ChaseCameraFollow>();
    ui.DrivingMainCamera = &chase;
    GameObject& person = scene.Object("FirstPersonCharacter");
    person.AddComponent<CharacterController>();
    person.AddComponent<game::FirstPerson>();
    // The walker gets the camera's object as its head, while the level keeps the camera component
    // itself for the same object.
    person.AddComponent<game::FirstPersonWalker>().Head = &scene.Object("FPCamera");
    level.FPCamera = &scene.Get<Camera>("FPCamera");
    level.FirstPersonCharacter = &person;
}

// The minimap in the HUD's corner: the chosen truck, the route and the parking zone.
void Map(World& world, const SceneObjects& scene, game::LevelManager& level,
         const game::LevelDescription& data) {
    auto& map = world.CreateGameObject("Minimap").AddComponent<Minimap>();
    map.ViewRadius = 45;
    map.Resolution = 192;
    // The clamp keeps the index within the five trucks: -1 gives 0 and 7 gives 4. It doesn't help
    // with an empty list, so the vehicles must be built before the map.
    map.Target = level.Trucks[static_cast<size_t>(std::clamp(level.Choice.TruckIndex(), 0, 4))];
    map.SetRoute(level.Route);
    const game::LevelZone& parking = data.Parking;
    // The parking zone has already been resized for the rig here, so the map marks the bay
    // actually used, not the larger or smaller place read from the file.
    map.MarkZone({parking.At.X, data.HeightAt(parking.At.X, parking.At.Z), parking.At.Z},
                 {parking.Width, parking.Length}, parking.At.Heading);
    scene.Get<Image>("MinimapImage").Sprite = map.Picture();
}

} // namespace

void BuildGamePlayScene(World& world) {
    game::GameManager* manager = game::GameManager::Instance();
    ENGINE_ASSERT(manager != nullptr, "GamePlay loads after the first scene, which holds the game manager");
    const game::LevelChoice choice = manager->ChosenLevel();
    const bool offroad = choice.Offroad;
    game::LevelFile::Result file = game::LevelFile::LoadLevel(offroad, choice.Level);
    // Checked before the scene is loaded, so a failure leaves no half-built level behind. The
    // return is needed as well, since everything below reads the level's description.
    if (!file.Level) {
        // A damaged level file: say which and where, and take the player back to the menu.
        Log::Error("level not loaded: " + file.Error);
        world.LoadScene(game::SceneNames::MainMenu);
        return;
    }
    SceneObjects scene = SceneBuilder::Load(world, game::SceneNames::GamePlay);
    GameObject& controllers = world.CreateGameObject("LevelControllers");
    auto& ui = controllers.AddComponent<game::PlayUI>();
    // Woken after the level screen: the set-up's quiet background music is the level's.
    auto& level = controllers.AddComponent<game::LevelManager>();
    // Set before the building steps, because the minimap later reads the truck's index from it.
    level.Choice = choice;
    Looks(world, level);
    Sun(scene, level);
    level.AllData = &scene.Object("AllData");
    // Both map objects must be set before the level objects are made, as those are created under
    // them.
    level.HillMap = &scene.Object("HillMap");
    level.OffroadMap = &scene.Object("OffroadMap");
    level.Road = &scene.Object("Road");
    const int index = choice.LevelIndex();
    LevelsAndMarkers(world, *manager, level, scene.Object("Markers"), &*file.Level, offroad, index);
    // Valid only once the lists are filled, and only for an index below the number of levels the
    // manager lists for this set.
    GameObject& chosen = *(offroad ? level.OffroadLevels : level.HillLevels)[static_cast<size_t>(index)];
    // The level's parking place holds a bay sized to the chosen rig.
    file.Level->Parking = game::ParkingBay::For(file.Level->Parking, ChosenRig(choice));
    // Runs after the parking zone is replaced, so the content is built round the bay for this rig.
    BuildLevelContent(world, level, *file.Level, chosen, offroad);
    // A designed road supplies its own driving line. Without one, the file's route points are
    // used, each raised to the ground's height at its X and Z.
    if (file.Level->Road.Designed)
        level.Route = file.Level->Road.DrivingLine(6);
    else
        for (const game::LevelMarker& point : file.Level->Route)
            level.Route.push_back({point.X, file.Level->HeightAt(point.X, point.Z), point.Z});
    Cameras(scene, level, ui);
    BuildVehicles(world, level, scene.Object("Vehicles"));
    BuildScreens(world, scene, ui, level);
    AddLevelSounds(world, level, ui, chosen);
    // Last, because it needs the trucks, the finished route and the resized parking zone.
    Map(world, scene, level, *file.Level);
}

} // namespace scenes
