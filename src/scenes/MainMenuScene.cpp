#include "scenes/MainMenuScene.h"

#include "core/GameManager.h"
#include "frontend/MainMenu.h"
#include "scenes/SceneUi.h"

#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/vehicles/TruckController.h"
#include "platform/vehicles/VehicleBuilder.h"
#include "platform/vehicles/VehicleData.h"

#include <string>
#include <vector>

namespace scenes {
namespace {

std::shared_ptr<engine::Material> Flat(const char* name, engine::Color colour) {
    auto material = std::make_shared<engine::Material>();
    material->Name = name;
    material->BaseColor = colour;
    return material;
}

engine::GameObject& Placed(engine::World& world, const char* name, engine::Vector3 at) {
    engine::GameObject& object = world.CreateGameObject(name);
    object.GetTransform().LocalPosition = at;
    return object;
}

// Behind the menu: the selected truck parked on a lawn in the sun, seen from the front corner.
void Showroom(engine::World& world) {
    auto look = std::make_shared<engine::RenderSettings>();
    look->Ambient = {0.62f, 0.64f, 0.68f, 1};
    look->FogDensity = 0.006f;
    if (auto* existing = world.FindService<engine::RenderSettings>())
        look->QualityLevel = existing->QualityLevel;
    world.Provide<engine::RenderSettings>(look);

    Placed(world, "MenuSun", {0, 50, 0}).AddComponent<engine::Light>().Intensity = 1.0f;
    world.Find("MenuSun")->GetTransform().LocalRotation = engine::Quaternion::Euler(50, 150, 0);
    // A grid rather than one quad, so the haze, worked out per vertex, stays thin close by.
    constexpr int Samples = 41;
    constexpr float Spacing = 8;
    std::vector<float> flat(Samples * Samples, 0.0f);
    Placed(world, "MenuLawn", {-Samples * Spacing / 2, 0, -Samples * Spacing / 2})
        .AddComponent<engine::MeshRenderer>(engine::Mesh::Heightfield(flat, Samples, Samples, Spacing),
                                            Flat("Lawn", {0.42f, 0.72f, 0.32f, 1}));
    Placed(world, "MenuPad", {0, 0.02f, 0})
        .AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(6, 0.04f, 32),
                                            Flat("Pad", {0.55f, 0.56f, 0.58f, 1}));

    game::GameManager* manager = game::GameManager::Instance();
    int truckId = manager ? manager->SelectedTruckIndex + 1 : 1;
    engine::GameObject& truck =
        engine::VehicleBuilder::BuildTruck(world, engine::VehicleData::Truck(truckId), "MenuTruck");
    truck.GetComponent<engine::Rigidbody>()->Constraints = engine::RigidbodyConstraints::FreezeAll;

    engine::GameObject& camera = Placed(world, "MenuCamera", {-7.5f, 3.2f, 9.5f});
    camera.AddComponent<engine::Camera>().FieldOfView = 45;
    camera.GetTransform().LookAt({0.5f, 3.0f, 0}); // the truck sits low, under the title
}

} // namespace

using ui::Place;

void BuildMainMenuScene(engine::World& world) {
    const engine::Color amber{1.0f, 0.72f, 0.15f, 1};
    const engine::Color ink{0.15f, 0.17f, 0.2f, 1};

    Showroom(world);
    engine::GameObject& canvas = ui::Canvas(world, "MenuCanvas");
    engine::GameObject& title = ui::Rect(world, "MenuTitle", canvas, {{0.5f, 1}, {0, -190}, {900, 220}});
    ui::Image(world, "MenuTitlePlate", title, {.Stretch = true}, amber, 40);
    ui::Label(world, "MenuTitleText", title, {.Stretch = true}, "CARGO TRUCK", 115, ink).Bold = true;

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
