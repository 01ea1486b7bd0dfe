// The level scene's trucks and trailers: built from their data files, each truck with its level
// controller, entry zone, extra cameras, weather, tyre splashes and cargo; each trailer with a
// coupling point per trailer truck and its cargo. All start inactive; the set-up activates the
// chosen ones.

#include "scenes/GamePlaySceneParts.h"

#include "level/ChaseCameraFollow.h"
#include "level/GamePlay.h"
#include "level/LevelManager.h"
#include "level/ParkingBay.h"
#include "level/TrailerAttach.h"
#include "level/TrailerAttachPoint.h"
#include "level/WaterParticle.h"

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshRecipes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/TrailerController.h"
#include "vehicles/TruckController.h"
#include "vehicles/VehicleBuilder.h"
#include "vehicles/VehicleData.h"

namespace scenes::gameplay {

using namespace engine;
using namespace game;

namespace {

GameObject& Child(World& world, GameObject& parent, const std::string& name, Vector3 at) {
    GameObject& object = world.CreateGameObject(name, &parent.GetTransform());
    object.GetTransform().LocalPosition = at;
    return object;
}

GameObject& ExtraCamera(World& world, GameObject& truck, const std::string& name, Vector3 at,
                        Quaternion turn) {
    GameObject& object = Child(world, truck, name, at);
    object.GetTransform().LocalRotation = turn;
    object.AddComponent<Camera>().FieldOfView = 60;
    object.SetActive(false);
    return object;
}

// The loads offered on the cargo panels, per panel: panel 1 for truck 1 and the flatbed, panel 2
// for truck 2 and the tank trailer, panel 3 for the box trailer.
constexpr const char* PanelLoads[3][3] = {
    {"Crates", "Barrels", "Machines"}, {"Logs", "Pipes", "Steel"}, {"Boxes", "Tanks", "Engines"}};

// Cargo pieces on a bed: one object per cargo choice of the bed's panel, inactive until chosen.
// Each piece's collider is tagged "Cargo", so a hazard it hits fails the level; its load is one
// mesh that fills the collider. A closed body (the box and the tank) hides its load: no mesh.
std::vector<Ref<GameObject>> Cargo(World& world, GameObject& parent, Vector3 bed, float length, float width,
                                   int panel, const std::shared_ptr<Material>& look) {
    const bool shown = look != nullptr;
    std::vector<Ref<GameObject>> list;
    for (int i = 0; i < 3; ++i) {
        GameObject& cargo = Child(world, parent, "Cargo" + std::to_string(i), bed);
        cargo.Tag = "Cargo";
        float height = 0.9f + 0.3f * static_cast<float>(i);
        Vector3 size{width * 0.85f, height, length * 0.8f};
        cargo.AddComponent<BoxCollider>(size, Vector3{0, height / 2, 0});
        const char* load = PanelLoads[static_cast<size_t>(panel - 1)][static_cast<size_t>(i)];
        // Made when chosen: a level shows one load of the fifteen.
        if (shown)
            Child(world, cargo, load, {})
                .AddComponent<MeshRenderer>(MeshMaker{[load, size, i] {
                                                return MeshRecipes::Shared(load, size,
                                                                           11u + static_cast<unsigned>(i));
                                            }},
                                            look);
        cargo.SetActive(false);
        list.emplace_back(&cargo);
    }
    return list;
}

// Snowfall and rain around the truck, switched on by the level's look.
void Weather(World& world, GameObject& truck, game::GamePlay& play) {
    GameObject& snow = Child(world, truck, "Snow", {0, 6, 4});
    snow.AddComponent<ParticleSystem>(ParticleSettings::Snowfall());
    snow.SetActive(false);
    GameObject& rain = Child(world, truck, "Rain", {0, 8, 4});
    rain.AddComponent<ParticleSystem>(ParticleSettings::Rain());
    rain.SetActive(false);
    play.Snow = &snow;
    play.Rain = &rain;
}

void TyreSplashes(World& world, GameObject& truck) {
    for (Transform* wheel : truck.GetTransform().GetChildren()) {
        if (wheel->GetGameObject().Name.rfind("Wheel", 0) != 0) continue;
        GameObject& probe = Child(world, wheel->GetGameObject(), "TyreProbe", {});
        probe.AddComponent<SphereCollider>(0.3f).IsTrigger = true;
        GameObject& splash = Child(world, probe, "TireWater", {0, -0.3f, 0});
        // Made at the first splash, one mesh for every tyre.
        splash.AddComponent<MeshRenderer>(MeshMaker{[] {
                                              return MeshCache::Get({"Splash", {0.7f, 0.7f, 0.7f}},
                                                                    [] { return Mesh::Sphere(0.7f, 4, 8); });
                                          }},
                                          Look("Splash", {0.85f, 0.92f, 1, 0.6f}, true));
        splash.SetActive(false);
        probe.AddComponent<game::WaterParticle>().TireWater = &splash;
    }
}

void Headlights(World& world, GameObject& truck, const TruckSettings& settings) {
    Transform* lamps = truck.GetTransform().Find("Headlights");
    if (!lamps) return;
    for (float side : {-1.0f, 1.0f}) {
        GameObject& beam = Child(world, lamps->GetGameObject(), "Beam",
                                 {side * settings.Width * 0.35f, 1.2f, settings.ChassisLength / 2});
        // Long, bright and dipped a little: at night the road ahead shows only in them.
        beam.GetTransform().LocalRotation = Quaternion::Euler(5, 0, 0);
        auto& light = beam.AddComponent<Light>();
        light.Type = LightType::Spot;
        light.Range = 70;
        light.SpotAngle = 50;
        light.Intensity = 3.2f;
        light.Shadows = LightShadows::None;
    }
}

GameObject& Truck(World& world, game::LevelManager& level, GameObject& parent, int id,
                  const std::shared_ptr<Material>& cargoLook) {
    const TruckSettings& settings = VehicleData::Truck(id);
    GameObject& truck =
        VehicleBuilder::BuildTruck(world, settings, "Truck" + std::to_string(id), &parent.GetTransform());
    truck.Tag = "Player";
    auto& play = truck.AddComponent<game::GamePlay>();
    GameObject& zone = Child(world, truck, "EntryZone", {});
    zone.Tag = "Player";
    auto& box = zone.AddComponent<BoxCollider>(Vector3{settings.Width + 3, 3, settings.ChassisLength + 2},
                                               Vector3{0, 1.5f, 0});
    box.IsTrigger = true;
    play.EntryZone = &box;
    float cab = settings.ChassisLength / 2 - settings.CabLength / 2;
    // The driver's eye just ahead of the windscreen: the cab is solid, seen from inside it is a wall.
    float eye = settings.ChassisTop + settings.CabHeight * 0.72f;
    play.DriverCamera =
        &ExtraCamera(world, truck, "DriverCamera", {-0.45f, eye, settings.ChassisLength / 2 + 0.12f}, {});
    // Beside the cab, far enough out that the cab fills only the edge of the view.
    play.OnBodyCamera =
        &ExtraCamera(world, truck, "OnBodyCamera", {settings.Width / 2 + 1.6f, eye - 0.2f, cab - 2.4f},
                     Quaternion::Euler(6, -3, 0));
    play.TopCamera = &ExtraCamera(world, truck, "TopCamera", {0, 22, -6}, Quaternion::Euler(70, 0, 0));
    if (Transform* t = truck.GetTransform().Find("Headlights")) play.Headlights = &t->GetGameObject();
    if (Transform* t = truck.GetTransform().Find("Lights")) play.Lights = &t->GetGameObject();
    Headlights(world, truck, settings);
    Weather(world, truck, play);
    TyreSplashes(world, truck);
    if (id > 2) {
        if (Transform* point = truck.GetTransform().Find(VehicleBuilder::CouplingPointName))
            point->GetGameObject().AddComponent<game::TrailerAttach>();
    } else {
        float bedTop = settings.ChassisTop + 0.15f;
        float bedCentre = -settings.ChassisLength / 2 + settings.BedLength / 2 + 0.1f;
        auto cargo =
            Cargo(world, truck, {0, bedTop, bedCentre}, settings.BedLength, settings.Width, id, cargoLook);
        (id == 1 ? level.Truck1Cargo : level.Truck2Cargo) = cargo;
    }
    truck.SetActive(false);
    return truck;
}

// A trailer's coupling point for one trailer truck: a small trigger tagged "Trailer" at the
// kingpin, carrying what the coupling needs. The builder's own point serves the first truck.
GameObject& AttachPoint(World& world, GameObject& trailer, const TrailerSettings& settings, int truckId,
                        GameObject& pickPoint, game::LevelManager& level) {
    Transform* own = truckId == 3 ? trailer.GetTransform().Find(VehicleBuilder::AttachPointName) : nullptr;
    GameObject& point = own ? own->GetGameObject() : Child(world, trailer, "AttachPoint", settings.Kingpin);
    point.Name = "AttachPoint" + std::to_string(truckId);
    if (!own) {
        point.Tag = VehicleBuilder::TrailerTag;
        point.AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 0.3f}).IsTrigger = true;
    }
    auto& attach = point.AddComponent<game::TrailerAttachPoint>();
    auto* controller = trailer.GetComponent<TrailerController>();
    attach.WheelColliders = controller->WheelColliders;
    attach.RootRigidbody = trailer.GetComponent<Rigidbody>();
    attach.AttachingJoint = trailer.GetComponent<ConfigurableJoint>();
    attach.TrailerComponent = controller;
    attach.TractorConnectedAnchor =
        VehicleData::Truck(truckId).CouplingPoint + Vector3{0, 0, -game::ParkingBay::KingpinBehind};
    attach.PickPoint = &pickPoint;
    attach.TpsDistance = 16.0f + settings.Length * 0.4f;
    attach.TpsHeight = 7.5f;
    attach.DrivingCamera =
        level.DrivingCamera ? level.DrivingCamera->GetGameObject().GetComponent<ChaseCamera>() : nullptr;
    point.SetActive(false);
    return point;
}

GameObject& Trailer(World& world, game::LevelManager& level, GameObject& parent, int id,
                    const std::shared_ptr<Material>& cargoLook) {
    const TrailerSettings& settings = VehicleData::Trailer(id);
    GameObject& trailer =
        VehicleBuilder::BuildTrailer(world, settings, "Trailer" + std::to_string(id), &parent.GetTransform());
    trailer.GetComponent<Rigidbody>()->Constraints = RigidbodyConstraints::FreezeAll;
    auto* controller = trailer.GetComponent<TrailerController>();
    controller->SetEnabled(false);
    if (GameObject* wheels = controller->WheelColliders.Get()) wheels->SetActive(false);
    GameObject& pick = Child(world, trailer, "PickPoint", {0, 0.05f, settings.Kingpin.z + 3.5f});
    pick.AddComponent<MeshRenderer>(Mesh::Cylinder(1.2f, 0.05f, 20),
                                    Look("PickPoint", {1, 0.85f, 0.1f, 0.7f}, true));
    auto& points = id == 1   ? level.Trailer1AttachPoints
                   : id == 2 ? level.Trailer2AttachPoints
                             : level.Trailer3AttachPoints;
    for (int truckId = 3; truckId <= 5; ++truckId)
        points[static_cast<size_t>(truckId - 3)] =
            &AttachPoint(world, trailer, settings, truckId, pick, level);
    float deck = settings.DeckHeight;
    const int panel = id == 1 ? 1 : id == 2 ? 3 : 2;
    const bool open = settings.Kind == TrailerKind::Flatbed;
    auto cargo = Cargo(world, trailer, {0, deck, -0.5f}, settings.Length * 0.8f, settings.Width, panel,
                       open ? cargoLook : nullptr);
    (id == 1 ? level.Trailer1Cargo : id == 2 ? level.Trailer2Cargo : level.Trailer3Cargo) = cargo;
    trailer.SetActive(false);
    return trailer;
}

} // namespace

void BuildVehicles(World& world, game::LevelManager& level, GameObject& parent) {
    auto cargoLook = Look("Cargo", {1, 1, 1, 1}); // the loads carry their own colours
    for (int id = 1; id <= 5; ++id)
        level.Trucks[static_cast<size_t>(id - 1)] = &Truck(world, level, parent, id, cargoLook);
    for (int id = 1; id <= 3; ++id)
        level.Trailers[static_cast<size_t>(id - 1)] = &Trailer(world, level, parent, id, cargoLook);
}

} // namespace scenes::gameplay
