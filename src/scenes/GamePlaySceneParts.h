#pragma once
// The pieces the level scene "GamePlay" is put together from: the level's ground and zones from
// its description, the trucks and trailers with their level components, and the screens.

#include "level/LevelDescription.h"

#include "platform/engine/Math.h"

#include <memory>
#include <string>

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

} // namespace scenes::gameplay
