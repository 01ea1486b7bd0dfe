#include "scenes/LoadingScene.h"

#include "scenes/LoadingSceneAds.h"

#include "platform/engine/World.h"

namespace scenes {

void BuildLoadingScene(engine::World& world) {
    world.CreateGameObject("LoadingRoot");

    // Advertising: the persistent ads manager.
    AddAdsManagerObject(world);
}

} // namespace scenes
