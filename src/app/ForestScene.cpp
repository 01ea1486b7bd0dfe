/*
 * Builds the whole scene in code: render settings and sun, then ground and road, the scattered
 * trees and stones, and last the truck with its camera. The road runs along z through the origin,
 * and the scenery keeps clear of it by its x alone. Cruise feeds the truck's direct controls at
 * each fixed step, so the truck needs no player. The truck has to exist before Cruise and the
 * chase camera, which are both pointed at it.
 */
#include "app/ForestScene.h"

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/TruckController.h"
#include "vehicles/VehicleBuilder.h"
#include "vehicles/VehicleData.h"

#include <cmath>

namespace app {

using namespace engine;
using namespace game;

namespace {

constexpr float Area = 300;        // metres, square, centred on the road
constexpr float RoadClearance = 8; // metres either side of the road's middle kept free

// Holds the truck at a walking pace along the road, so frames see it move.
class Cruise : public Component {
public:
    Ref<TruckController> Truck;

protected:
    void FixedUpdate() override {
        if (!Truck) return;
        // A two-way switch around 5 km/h: at 4.9 the throttle is 0.4 and the brake off, at 5 the
        // throttle is off and the brake 0.2.
        bool slow = Truck->SpeedKmh() < 5;
        Truck->DirectControls.Throttle = slow ? 0.4f : 0;
        Truck->DirectControls.Brake = slow ? 0 : 0.2f;
    }
};

std::shared_ptr<Material> Look(const char* name, Color colour) {
    auto material = std::make_shared<Material>();
    material->Name = name;
    material->BaseColor = colour;
    return material;
}

// Trunk and two crowns joined in one mesh, each part with its own colour, so a tree needs one
// renderer and one material.
std::shared_ptr<Mesh> TreeMesh() {
    auto tree = std::make_shared<Mesh>();
    tree->Append(*Mesh::Cylinder(0.25f, 2.0f, 6), {0, 1, 0}, {}, {0.45f, 0.3f, 0.18f, 1});
    tree->Append(*Mesh::Cone(1.7f, 3.0f, 8), {0, 1.6f, 0}, {}, {0.2f, 0.5f, 0.2f, 1});
    tree->Append(*Mesh::Cone(1.2f, 2.4f, 8), {0, 3.2f, 0}, {}, {0.25f, 0.58f, 0.22f, 1});
    return tree;
}

// A spot off the road, anywhere in the area.
Vector3 Spot(Random& rng) {
    for (;;) {
        // A braced list is evaluated left to right, so x is drawn before z. A point within 8 m of
        // the middle is thrown away and both are drawn again; that is 16 of 300 metres, about one
        // try in nineteen.
        Vector3 p{rng.Range(-Area / 2, Area / 2), 0, rng.Range(-Area / 2, Area / 2)};
        if (std::fabs(p.x) > RoadClearance) return p;
    }
}

void Scenery(World& world) {
    // One mesh and one material for each kind, shared by all its objects.
    auto tree = TreeMesh();
    auto stone = Mesh::Sphere(1, 4, 6, {0.55f, 0.55f, 0.52f, 1});
    auto foliage = Look("Foliage", {1, 1, 1, 1}), rock = Look("Rock", {0.9f, 0.9f, 0.9f, 1});
    GameObject& root = world.CreateGameObject("Scenery");
    // Spot, angle and size come from the world's generator in this order; one more draw in the
    // loop would shift every later object.
    Random& rng = world.Rng;
    for (int i = 0; i < ForestTrees + ForestStones; ++i) {
        // Numbers 0 to 1399 become trees, 1400 to 1999 stones.
        bool isTree = i < ForestTrees;
        GameObject& object = world.CreateGameObject(isTree ? "Tree" : "Stone", &root.GetTransform());
        Transform& t = object.GetTransform();
        t.LocalPosition = Spot(rng);
        t.LocalRotation = Quaternion::AngleAxis(rng.Range(0.0f, 360.0f), Vector3::Up());
        float size = isTree ? rng.Range(0.8f, 1.4f) : rng.Range(0.4f, 1.2f);
        // Stones are flattened: size 1 gives 1.3 across, 0.7 high and 1 deep.
        t.LocalScale = isTree ? Vector3{size, size, size} : Vector3{size * 1.3f, size * 0.7f, size};
        auto& renderer = object.AddComponent<MeshRenderer>(isTree ? tree : stone, isTree ? foliage : rock);
        renderer.Static = true;
        if (isTree)
            object.AddComponent<BoxCollider>(Vector3{0.5f, 4, 0.5f}, Vector3{0, 2, 0});
        else
            object.AddComponent<SphereCollider>(1.0f);
    }
}

void Ground(World& world) {
    GameObject& ground = world.CreateGameObject("Ground");
    // One metre thick and centred half a metre down, so its top lies at height 0, level with the
    // grass.
    ground.AddComponent<BoxCollider>(Vector3{Area, 1, Area}, Vector3{0, -0.5f, 0});
    constexpr int Cells = 30;
    // 30 cells need 31 heights each way, 961 in all, and each cell is 10 m wide.
    std::vector<float> flat(static_cast<size_t>((Cells + 1) * (Cells + 1)), 0.0f);
    GameObject& grass = world.CreateGameObject("Grass", &ground.GetTransform());
    grass.GetTransform().LocalPosition = {-Area / 2, 0, -Area / 2};
    auto& surface = grass.AddComponent<MeshRenderer>(
        Mesh::Heightfield(flat, Cells + 1, Cells + 1, Area / Cells), Look("Grass", {0.42f, 0.66f, 0.3f, 1}));
    surface.CastShadows = false;
    surface.Static = true;

    std::vector<Vector3> line;
    for (float z = 0; z <= ForestRoadLength; z += 10)
        line.push_back({0, 0.02f, z - ForestRoadLength / 2});
    GameObject& road = world.CreateGameObject("Road");
    auto& asphalt =
        road.AddComponent<MeshRenderer>(Mesh::Ribbon(line, 7), Look("Asphalt", {0.38f, 0.39f, 0.42f, 1}));
    asphalt.CastShadows = false;
    asphalt.Static = true;
    for (float side : {-3.2f, 3.2f}) {
        std::vector<Vector3> edge;
        for (const Vector3& p : line)
            edge.push_back({side, 0.03f, p.z});
        GameObject& mark = world.CreateGameObject("EdgeLine");
        auto& paint =
            mark.AddComponent<MeshRenderer>(Mesh::Ribbon(edge, 0.2f), Look("Paint", {0.95f, 0.95f, 0.9f, 1}));
        paint.CastShadows = false;
        paint.Static = true;
    }
}

} // namespace

void BuildForestScene(World& world) {
    auto settings = std::make_shared<RenderSettings>();
    // The quality already chosen is carried over, so it must be read before the new settings are
    // provided.
    if (auto* existing = world.FindService<RenderSettings>()) settings->QualityLevel = existing->QualityLevel;
    world.Provide<RenderSettings>(settings);
    GameObject& sun = world.CreateGameObject("Sun");
    sun.GetTransform().LocalRotation = Quaternion::Euler(50, 30, 0);
    sun.AddComponent<Light>();
    Ground(world);
    Scenery(world);

    GameObject& truckObject = VehicleBuilder::BuildTruck(world, VehicleData::Truck(1), "Truck1");
    truckObject.GetTransform().LocalPosition = {1.5f, 0, -ForestRoadLength / 2 + 10};
    auto& truck = *truckObject.GetComponent<TruckController>();
    // Makes the truck follow DirectControls, which Cruise writes.
    truck.Source = TruckController::InputSource::Direct;
    truck.EngineOnAtStart = true;
    truckObject.AddComponent<Cruise>().Truck = &truck;

    GameObject& view = world.CreateGameObject("DrivingCamera");
    view.GetTransform().LocalPosition = {1.5f, 4, -ForestRoadLength / 2};
    // From its starting place the camera has the farthest corner of the ground about 292 m away
    // (151.5 across, 250 along), inside the 400.
    view.AddComponent<Camera>().FarClip = 400;
    view.AddComponent<ChaseCamera>().Target = &truck;
}

} // namespace app
