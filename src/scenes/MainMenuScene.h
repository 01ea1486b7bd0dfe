#pragma once
// The menu scene "MainMenu": for now a title screen with the coin balance and the menu
// controller that the ads manager calls back.

namespace engine {
class World;
}

namespace scenes {
void BuildMainMenuScene(engine::World& world);
}
