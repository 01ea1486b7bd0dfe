#include "scenes/MainMenuScene.h"

#include "core/GameManager.h"
#include "frontend/MainMenu.h"
#include "scenes/SceneUi.h"

#include <string>

namespace scenes {

using ui::Place;

void BuildMainMenuScene(engine::World& world) {
    const engine::Color sky{0.35f, 0.62f, 0.86f, 1};
    const engine::Color ground{0.36f, 0.6f, 0.3f, 1};
    const engine::Color amber{1.0f, 0.72f, 0.15f, 1};
    const engine::Color ink{0.15f, 0.17f, 0.2f, 1};

    engine::GameObject& canvas = ui::Canvas(world, "MenuCanvas");
    // Backdrops only: taps go through them.
    ui::Image(world, "MenuSky", canvas, {.Stretch = true}, sky).RaycastTarget = false;
    ui::Image(world, "MenuGround", canvas, {{0.5f, 0}, {0, 0}, {1920, 360}}, ground).RaycastTarget = false;
    engine::GameObject& title = ui::Rect(world, "MenuTitle", canvas, {{0.5f, 0.5f}, {0, 180}, {1000, 260}});
    ui::Image(world, "MenuTitlePlate", title, {.Stretch = true}, amber, 40);
    ui::Label(world, "MenuTitleText", title, {.Stretch = true}, "CARGO TRUCK", 130, ink).Bold = true;

    engine::GameObject& coins = ui::Rect(world, "CoinsPanel", canvas, {{1, 1}, {-40, -40}, {420, 110}});
    ui::Image(world, "CoinsPlate", coins, {.Stretch = true}, {0, 0, 0, 0.5f}, 55);
    game::GameManager* manager = game::GameManager::Instance();
    ui::Label(world, "CoinsText", coins, {.Stretch = true},
              std::to_string(manager ? manager->Currency : 0) + " coins", 56, amber)
        .Bold = true;

    engine::GameObject& message =
        ui::Rect(world, "NoAdAvailableMsg", canvas, {{0.5f, 0.5f}, {0, -200}, {900, 140}});
    ui::Image(world, "NoAdAvailableMsgPlate", message, {.Stretch = true}, {0, 0, 0, 0.75f}, 40);
    ui::Label(world, "NoAdAvailableMsgText", message, {.Stretch = true}, "No ad available right now", 56);
    message.SetActive(false);

    auto& menu = canvas.AddComponent<game::MainMenu>();
    menu.NoAdAvailableMsg = &message;
}

} // namespace scenes
