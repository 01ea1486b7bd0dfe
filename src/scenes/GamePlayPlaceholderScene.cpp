#include "scenes/GamePlayPlaceholderScene.h"

#include "core/GameManager.h"
#include "scenes/SceneUi.h"

#include "platform/render/Camera.h"

#include <string>

namespace scenes {
namespace {
std::string NameOr(const auto* item, const char* none) {
    return item ? item->Name : none;
}
} // namespace

void BuildGamePlayPlaceholderScene(engine::World& world) {
    world.CreateGameObject("GamePlayCamera").AddComponent<engine::Camera>();
    engine::GameObject& canvas = ui::Canvas(world, "GamePlayCanvas");
    ui::Image(world, "GamePlayBackdrop", canvas, {.Stretch = true}, {0.12f, 0.16f, 0.22f, 1});
    ui::Label(world, "GamePlayTitle", canvas, {{0.5f, 0.7f}, {0, 0}, {1400, 160}}, "GAMEPLAY", 120).Bold =
        true;

    const game::GameManager* manager = game::GameManager::Instance();
    std::string truck = manager ? NameOr(manager->SelectedTruck, "no truck") : "no truck";
    std::string trailer = manager ? NameOr(manager->SelectedTrailer, "no trailer") : "no trailer";
    bool offroad = manager && manager->IsOffroadMode;
    const game::LevelItem* level =
        manager ? (offroad ? manager->SelectedOffroadLevel : manager->SelectedHillLevel) : nullptr;
    ui::Label(world, "GamePlayTruck", canvas, {{0.5f, 0.5f}, {0, 0}, {1400, 90}}, truck + " / " + trailer,
              64);
    ui::Label(world, "GamePlayLevel", canvas, {{0.5f, 0.38f}, {0, 0}, {1400, 90}},
              std::string(offroad ? "Offroad " : "Hill ") + NameOr(level, "no level"), 64);
}

} // namespace scenes
