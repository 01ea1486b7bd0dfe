#pragma once
// The menu scene "MainMenu": its pages, overlays and yard are described in
// assets/scenes/MainMenu.json; this binds the menu controller's fields to them by name, wires
// the buttons to its handlers, parks the garage's vehicles on the stand and adds the screen
// effects, the orbiting camera and the keyboard focus.

namespace engine {
class World;
}

namespace scenes {
void BuildMainMenuScene(engine::World& world);
}
