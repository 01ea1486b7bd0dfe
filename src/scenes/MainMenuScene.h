#pragma once
// The menu scene "MainMenu" (assets/scenes/MainMenu.json): for now a title screen over the
// showroom, with the coin balance and the menu controller that the ads manager calls back.

namespace engine {
class World;
}

namespace scenes {
void BuildMainMenuScene(engine::World& world);
}
