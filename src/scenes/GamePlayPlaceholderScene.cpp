/*
 * Loads the placeholder screen and writes two lines of text on it from the game manager's
 * selections, with fallback words for whatever was not chosen.
 */
#include "scenes/GamePlayPlaceholderScene.h"

#include "core/GameManager.h"

#include "platform/scene/SceneBuilder.h"
#include "platform/ui/Text.h"

#include <string>

namespace scenes {
namespace {
std::string NameOr(const auto* item, const char* none) {
    return item ? item->Name : none;
}
} // namespace

void BuildGamePlayPlaceholderScene(engine::World& world) {
    engine::SceneObjects scene = engine::SceneBuilder::Load(world, "GamePlayPlaceholder");
    const game::GameManager* manager = game::GameManager::Instance();
    // Without a manager both texts keep what the loaded scene gave them.
    if (!manager) return;
    bool offroad = manager->IsOffroadMode;
    // Only the running mode's selection counts, so an offroad game ignores a chosen hill level.
    const game::LevelItem* level = offroad ? manager->SelectedOffroadLevel : manager->SelectedHillLevel;
    scene.Get<engine::Text>("GamePlayTruck")
        .SetText(NameOr(manager->SelectedTruck, "no truck") + " / " +
                 NameOr(manager->SelectedTrailer, "no trailer"));
    scene.Get<engine::Text>("GamePlayLevel")
        .SetText(std::string(offroad ? "Offroad " : "Hill ") + NameOr(level, "no level"));
}

} // namespace scenes
