#pragma once
// The loading screen of the first scene: the consent panel, the logo, the loading bar and its
// label, and their controller.

namespace engine {
class World;
}

namespace scenes {
void AddLoadingScreen(engine::World& world);
}
