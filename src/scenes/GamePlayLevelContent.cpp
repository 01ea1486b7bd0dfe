// The chosen level's content, built from its description under its level object: the terrain
// with its collider, the road along the route (hill set), the parking zone, gates, water,
// landslides with their stones, cargo hazards, the end point and seeded trees and rocks.

#include "scenes/GamePlaySceneParts.h"

#include "level/LevelFail.h"
#include "level/LevelManager.h"
#include "level/SceneryPlaces.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRecipes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Terrain.h"

#include <algorithm>
#include <cmath>

namespace scenes::gameplay {

using namespace engine;

std::shared_ptr<Material> Look(const std::string& name, Color colour, bool transparent) {
    auto material = std::make_shared<Material>();
    material->Name = name;
    material->BaseColor = colour;
    material->Transparent = transparent;
    return material;
}

namespace {

using game::LevelDescription;
using game::LevelMarker;
using game::LevelZone;

// Metres of a gate's zone before its door.
constexpr float GateApproach = 8.0f;
// Metres under the level's lowest ground: a truck this low has fallen off it.
constexpr float FallDepth = 6.0f;

Vector3 Ground(const LevelDescription& data, float x, float z, float lift = 0) {
    return {x, data.HeightAt(x, z) + lift, z};
}

GameObject& Placed(World& world, const std::string& name, GameObject& parent, const LevelDescription& data,
                   const LevelMarker& at, float lift = 0) {
    GameObject& object = world.CreateGameObject(name, &parent.GetTransform());
    object.GetTransform().SetPosition(Ground(data, at.X, at.Z, lift));
    object.GetTransform().SetRotation(Quaternion::Euler(0, at.Heading, 0));
    return object;
}

GameObject& ZoneTrigger(World& world, const std::string& name, const std::string& tag, GameObject& parent,
                        const LevelDescription& data, const LevelZone& zone, float height = 4) {
    GameObject& object = Placed(world, name, parent, data, zone.At);
    object.Tag = tag;
    object.AddComponent<BoxCollider>(Vector3{zone.Width, height, zone.Length}, Vector3{0, height / 2, 0})
        .IsTrigger = true;
    return object;
}

void TerrainObject(World& world, game::LevelManager& level, const LevelDescription& data,
                   GameObject& parent) {
    const float half = data.Terrain.Size / 2;
    GameObject& ground = world.CreateGameObject("Terrain", &parent.GetTransform());
    ground.Layer = RenderLayers::Ground; // what the minimap shows under its marks
    ground.GetTransform().LocalPosition = {-half, 0, -half};
    auto& collider = ground.AddComponent<HeightfieldCollider>();
    collider.Columns = collider.Rows = data.Samples();
    collider.Spacing = data.Terrain.Spacing;
    collider.Heights = data.Heights;
    auto& terrain = ground.AddComponent<Terrain>();
    terrain.Columns = terrain.Rows = data.Samples();
    terrain.Spacing = data.Terrain.Spacing;
    terrain.Heights = data.Heights;
    terrain.Layers = level.GreenLayers;
    level.trn = &terrain;
    // Past the edge the minimap shows more of the same flat ground, three times the terrain's
    // width, laid under its lowest point so the terrain covers it wherever it is.
    GameObject& beyond = world.CreateGameObject("MapGround", &parent.GetTransform());
    beyond.Layer = RenderLayers::MapOnly;
    const float low = *std::min_element(data.Heights.begin(), data.Heights.end()) - 1;
    beyond.GetTransform().LocalPosition = {-3 * half, low, -3 * half};
    auto& flat = beyond.AddComponent<Terrain>();
    flat.Columns = flat.Rows = 4;
    flat.Spacing = data.Terrain.Size;
    flat.Heights.assign(16, 0.0f);
    flat.Layers = level.GreenLayers;
    level.MapGround = &flat;
}

std::vector<Vector3> RoutePoints(const LevelDescription& data, float lift) {
    // Points every 3 m along the route, so the ribbon follows the ground between corners.
    std::vector<Vector3> points;
    for (size_t k = 1; k < data.Route.size(); ++k) {
        const LevelMarker &a = data.Route[k - 1], &b = data.Route[k];
        float length = std::hypot(b.X - a.X, b.Z - a.Z);
        int steps = std::max(1, static_cast<int>(length / 3));
        for (int s = (k == 1 ? 0 : 1); s <= steps; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(steps);
            float x = a.X + (b.X - a.X) * t, z = a.Z + (b.Z - a.Z) * t;
            points.push_back(Ground(data, x, z, lift));
        }
    }
    return points;
}

void RoadObject(World& world, game::LevelManager& level, const LevelDescription& data, GameObject& road) {
    if (data.Road.Designed) {
        BuildDesignedRoad(world, level, data, road);
        return;
    }
    std::vector<Vector3> points = RoutePoints(data, 0.06f);
    GameObject& sides = world.CreateGameObject("RoadSides", &road.GetTransform());
    sides
        .AddComponent<MeshRenderer>(Mesh::Ribbon(RoutePoints(data, 0.04f), data.RoadWidth + 1.6f),
                                    level.RoadSidesMat)
        .CastShadows = false;
    GameObject& surface = world.CreateGameObject("RoadSurface", &road.GetTransform());
    surface.AddComponent<MeshRenderer>(Mesh::Ribbon(points, data.RoadWidth), level.RoadMat).CastShadows =
        false;
}

void Parking(World& world, game::LevelManager& level, const LevelDescription& data, GameObject& parent) {
    GameObject& zone = ZoneTrigger(world, "ParkingZone", "Parking", parent, data, data.Parking);
    GameObject& confetti = world.CreateGameObject("ParkingCelebration", &zone.GetTransform());
    confetti.GetTransform().LocalPosition = {0, 1.5f, 0};
    // Own seeds: setting off an effect draws nothing from the game's generator.
    confetti.AddComponent<ParticleSystem>(ParticleSettings::Celebration()).Seed = data.ScatterSeed + 11;
    confetti.SetActive(false);
    level.ParkingCelebration = &confetti;
    ParkingLooks(world, data, zone);
}

// A gate across the road: two posts and a door that swings open about its hinge post. Its zone
// starts a truck's stop before the door and reaches far past it, so a towed trailer is through
// before the truck leaves the zone and the door closes.
void Gate(World& world, const LevelDescription& data, const LevelZone& zone, GameObject& parent, int index) {
    GameObject& gate = Placed(world, "Gate" + std::to_string(index), parent, data, zone.At);
    gate.Tag = "Gate";
    const float past = std::max(zone.Length / 2 - GateApproach, 0.0f);
    gate.AddComponent<BoxCollider>(Vector3{zone.Width + 2, 4, zone.Length}, Vector3{0, 2, past}).IsTrigger =
        true;
    // The door swings about its hinge post away from the approaching truck.
    gate.AddComponent<Animator>().AddBool("GateOpen", AnimationClip::Swing("Door", Vector3::Up(), -90, 1.0f));
    for (float side : {-0.5f, 0.5f}) {
        GameObject& p = world.CreateGameObject("Post", &gate.GetTransform());
        p.GetTransform().LocalPosition = {side * (zone.Width + 0.6f), 1.5f, 0};
        p.AddComponent<BoxCollider>(Vector3{0.5f, 3, 0.5f});
    }
    // The guard's hut beside the road is as solid as it looks.
    GameObject& hut = world.CreateGameObject("GateHouseWalls", &gate.GetTransform());
    hut.GetTransform().LocalPosition = {-(zone.Width + 0.6f) / 2 - 2.4f, 1.4f, 1.6f};
    hut.AddComponent<BoxCollider>(Vector3{2.4f, 2.8f, 2.2f});
    GameObject& door = world.CreateGameObject("Door", &gate.GetTransform());
    door.GetTransform().LocalPosition = {-zone.Width / 2, 0, 0};
    door.AddComponent<Rigidbody>().IsKinematic = true;
    door.AddComponent<BoxCollider>(Vector3{zone.Width, 1.6f, 0.2f}, Vector3{zone.Width / 2, 1.2f, 0});
    GateLooks(world, zone, gate, door);
}

void Water(World& world, const LevelDescription& data, const LevelZone& zone, GameObject& parent, int index) {
    GameObject& water = ZoneTrigger(world, "Water" + std::to_string(index), "Water", parent, data, zone, 3);
    water.GetTransform().SetPosition(water.GetTransform().Position() + Vector3{0, -0.6f, 0});
    // The still surface of the zone's basin, over its whole zone.
    const size_t i = static_cast<size_t>(index);
    const float surface =
        i < data.WaterSurfaces.size() ? data.WaterSurfaces[i] : data.HeightAt(zone.At.X, zone.At.Z);
    WaterLooks(world, data, zone, water, surface - water.GetTransform().Position().y);
}

// A landslide: entering the trigger activates the stones waiting above the road; they fall.
void Landslide(World& world, const LevelDescription& data, const game::LevelLandslide& slide,
               GameObject& parent, int index) {
    ZoneTrigger(world, "LandSliding" + std::to_string(index), "LandSliding", parent, data, slide.Trigger);
    if (index > 0) return; // the level's one "LandSlidingThings" holds the stones
    GameObject& things = Placed(world, "LandSlidingThings", parent, data, slide.Stones, 6);
    GameObject& stones = world.CreateGameObject("Stones", &things.GetTransform());
    auto rock = Look("Stone", {0.85f, 0.82f, 0.78f, 1});
    Random rng;
    rng.Seed(data.ScatterSeed + 99);
    for (int i = 0; i < slide.StoneCount; ++i) {
        GameObject& stone = world.CreateGameObject("Stone" + std::to_string(i), &stones.GetTransform());
        stone.GetTransform().LocalPosition = {rng.Range(-5.0f, 5.0f), rng.Range(0.0f, 4.0f),
                                              rng.Range(-3.0f, 3.0f)};
        float size = rng.Range(0.8f, 1.6f);
        stone.AddComponent<Rigidbody>(400 * size);
        stone.AddComponent<BoxCollider>(Vector3{size, size, size});
        // The rock stands on its own base: lowered to sit in the middle of its collider.
        GameObject& look = world.CreateGameObject("StoneLook", &stone.GetTransform());
        look.GetTransform().LocalPosition = {0, -size / 2, 0};
        look.AddComponent<MeshRenderer>(
            MeshRecipes::Make("Rock", {size * 1.1f, size, size * 1.1f}, static_cast<unsigned>(i + 1)), rock);
    }
    // Dust on the ground below, rising as the stones land; it starts with them.
    GameObject& dust = world.CreateGameObject("LandslideDust", &stones.GetTransform());
    dust.GetTransform().LocalPosition = {0, -5.5f, 0};
    dust.AddComponent<ParticleSystem>(ParticleSettings::LandslideDust()).Seed = data.ScatterSeed + 7;
    stones.SetActive(false);
}

// A low barrier: cargo that falls against it fails the level.
void CargoHazard(World& world, const LevelDescription& data, const LevelZone& zone, GameObject& parent,
                 int index) {
    GameObject& hazard = Placed(world, "CargoHazard" + std::to_string(index), parent, data, zone.At);
    hazard.AddComponent<BoxCollider>(Vector3{zone.Width, 0.6f, zone.Length}, Vector3{0, 0.3f, 0});
    GameObject& look = world.CreateGameObject("CargoHazardLook", &hazard.GetTransform());
    look.GetTransform().LocalPosition = {0, 0.3f, 0};
    look.AddComponent<MeshRenderer>(Mesh::Box({zone.Width, 0.6f, zone.Length}),
                                    Look("Hazard", {0.9f, 0.5f, 0.1f, 1}));
    hazard.AddComponent<game::LevelFail>();
}

// Seeded trees and rocks where they stand clear of the road, the zones and the water.
void Scenery(World& world, game::LevelManager& level, const LevelDescription& data, GameObject& parent) {
    const game::SceneryPlaces::Places places = game::SceneryPlaces(data).Scatter();
    TreeSets(world, level, places.Trees, parent);
    RockScatter(world, level, places.Rocks, parent);
}

} // namespace

void BuildLevelContent(World& world, game::LevelManager& level, const LevelDescription& data,
                       GameObject& levelObject, bool offroad) {
    TerrainObject(world, level, data, levelObject);
    if (!offroad) {
        GameObject* road = level.Road.Get();
        if (road) RoadObject(world, level, data, *road);
    } else {
        BuildOffroadGround(world, level, data, levelObject);
    }
    Parking(world, level, data, levelObject);
    for (size_t i = 0; i < data.Gates.size(); ++i)
        Gate(world, data, data.Gates[i], levelObject, static_cast<int>(i));
    for (size_t i = 0; i < data.Water.size(); ++i)
        Water(world, data, data.Water[i], levelObject, static_cast<int>(i));
    for (size_t i = 0; i < data.Landslides.size(); ++i)
        Landslide(world, data, data.Landslides[i], levelObject, static_cast<int>(i));
    for (size_t i = 0; i < data.CargoHazards.size(); ++i)
        CargoHazard(world, data, data.CargoHazards[i], levelObject, static_cast<int>(i));
    Placed(world, "LevelEnd", levelObject, data, data.LevelEnd);
    Scenery(world, level, data, levelObject);
    Roadside(world, data, levelObject, offroad);
    GroundEdge(world, data, levelObject);
    if (!data.Heights.empty())
        level.FallFloor = *std::min_element(data.Heights.begin(), data.Heights.end()) - FallDepth;
}

} // namespace scenes::gameplay
