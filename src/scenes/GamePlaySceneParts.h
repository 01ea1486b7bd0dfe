#pragma once
// The pieces the level scene "GamePlay" is put together from: the level's ground and zones from
// its description, the trucks and trailers with their level components, and the screens.

#include "level/LevelDescription.h"

#include "platform/engine/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class SceneObjects;
struct Material;
class World;
} // namespace engine

namespace game {
class LevelManager;
class PlayUI;
} // namespace game

namespace scenes::gameplay {

std::shared_ptr<engine::Material> Look(const std::string& name, engine::Color colour,
                                       bool transparent = false);

// The chosen level's content under its level object: terrain, road, zones, hazards, scenery.
void BuildLevelContent(engine::World& world, game::LevelManager& level, const game::LevelDescription& data,
                       engine::GameObject& levelObject, bool offroad);
// The offroad set's ground under the level object: the worn track, mud, fords and rock fields.
void BuildOffroadGround(engine::World& world, game::LevelManager& level, const game::LevelDescription& data,
                        engine::GameObject& levelObject);
// A hill level's designed road under the road object: shoulders, asphalt, edge and centre lines.
void BuildDesignedRoad(engine::World& world, game::LevelManager& level, const game::LevelDescription& data,
                       engine::GameObject& road);
// The five trucks, three trailers, their coupling points and cargo, all inactive.
void BuildVehicles(engine::World& world, game::LevelManager& level, engine::GameObject& parent);
// The on-foot character with its camera, inactive.
void BuildOnFoot(engine::World& world, game::LevelManager& level);
// Binds the screens of the scene's description to the controllers and adds the driving controls.
void BuildScreens(engine::World& world, const engine::SceneObjects& scene, game::PlayUI& ui,
                  game::LevelManager& level);
// The level's sounds on what the pieces above built: weather, zones, tyres, end screens.
void AddLevelSounds(engine::World& world, game::LevelManager& level, game::PlayUI& ui,
                    engine::GameObject& levelObject);

// Looks of the level's scenery and places, generated from recipes (GamePlayScenery.cpp).
// The three tree sets of the looks over the places (ground points), inactive.
void TreeSets(engine::World& world, game::LevelManager& level, const std::vector<engine::Vector3>& places,
              engine::GameObject& parent);
// Rocks at the places, in the level's rock material.
void RockScatter(engine::World& world, game::LevelManager& level, const std::vector<engine::Vector3>& places,
                 engine::GameObject& parent);
// Metres between the ground's border and the fence that holds a truck on it.
constexpr float EdgeInset = 2.0f;
// The fence round the level's ground, solid: no truck leaves the ground over its edge.
void GroundEdge(engine::World& world, const game::LevelDescription& data, engine::GameObject& parent);
// A chevron sign before a tight corner: where it stands on the ground, which way it faces and
// whether it points right.
struct SignPlace {
    engine::Vector3 At;
    engine::Quaternion Face;
    bool Right = false;
};
std::vector<SignPlace> TurnSignPlaces(const game::LevelDescription& data);
// Guard rails where the ground drops beside the road (hill set) and signs before tight corners,
// all of them solid.
void Roadside(engine::World& world, const game::LevelDescription& data, engine::GameObject& parent,
              bool offroad);
// The parking zone's painted marks and its solid sign, under the zone's trigger object.
void ParkingLooks(engine::World& world, const game::LevelDescription& data, engine::GameObject& zone);
// Striped posts and a guard's hut on the gate, the striped barrier on its door.
void GateLooks(engine::World& world, const game::LevelZone& zone, engine::GameObject& gate,
               engine::GameObject& door);
// Banks, a rippled surface at height surface above the zone object and its shine.
void WaterLooks(engine::World& world, const game::LevelDescription& data, const game::LevelZone& zone,
                engine::GameObject& water, float surface);

} // namespace scenes::gameplay
