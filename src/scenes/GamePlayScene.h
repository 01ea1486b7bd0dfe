#pragma once
// The level scene "GamePlay": the chosen level of the hill or offroad set built from its level
// file, all five trucks and three trailers with their coupling points and cargo, the on-foot
// character, the four looks, the screens, and the level's controllers.

namespace engine {
class World;
}

namespace scenes {

void BuildGamePlayScene(engine::World& world);

} // namespace scenes
