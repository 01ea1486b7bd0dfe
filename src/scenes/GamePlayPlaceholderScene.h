#pragma once
// A stand-in for the level scene "GamePlay" until the level is built: it shows what the menu
// handed over (truck, trailer, mode and level) on a plain screen.

namespace engine {
class World;
}

namespace scenes {
void BuildGamePlayPlaceholderScene(engine::World& world);
}
