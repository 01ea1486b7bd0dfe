#include "scenes/MainMenuScene.h"

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "frontend/MainMenu.h"

#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/VehicleBuilder.h"
#include "platform/vehicles/VehicleData.h"

#include <string>

namespace scenes {
namespace {

// The selected truck, parked on the showroom's pad behind the title.
void ParkSelectedTruck(engine::World& world) {
    game::GameManager* manager = game::GameManager::Instance();
    int truckId = manager ? manager->SelectedTruckIndex + 1 : 1;
    engine::GameObject& truck =
        engine::VehicleBuilder::BuildTruck(world, engine::VehicleData::Truck(truckId), "MenuTruck");
    truck.GetComponent<engine::Rigidbody>()->Constraints = engine::RigidbodyConstraints::FreezeAll;
}

} // namespace

void BuildMainMenuScene(engine::World& world) {
    engine::SceneObjects scene = engine::SceneBuilder::Load(world, game::SceneNames::MainMenu);
    ParkSelectedTruck(world);

    game::GameManager* manager = game::GameManager::Instance();
    scene.Get<engine::Text>("CoinsText").SetText(std::to_string(manager ? manager->Currency : 0) + " coins");

    auto& menu = scene.Object("MenuCanvas").AddComponent<game::MainMenu>();
    menu.NoAdAvailableMsg = &scene.Object("NoAdAvailableMsg");
}

} // namespace scenes
