#pragma once
// The first scene: the persistent game services and the loading screen.

namespace engine {
class World;
}

namespace scenes {
void BuildLoadingScene(engine::World& world);
}
