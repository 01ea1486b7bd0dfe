#include "scenes/LoadingScene.h"

#include "platform/engine/World.h"

namespace scenes {

void BuildLoadingScene(engine::World& world) {
    world.CreateGameObject("LoadingRoot");
}

} // namespace scenes
