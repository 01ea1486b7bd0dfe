/*
 * Builds one fixed outdoor scene in the world it is given: settings and sun first, then terrain,
 * road, trees, water, truck and camera. HillHeight is the common source of ground height: the
 * terrain samples it, and road, trees, truck and camera ask it again, so a change there moves them
 * together. The random draws have fixed seeds, so the layout repeats from run to run.
 */
#include "app/RenderDemoScene.h"

#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Terrain.h"

#include <cmath>
#include <memory>

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::Random;
using engine::Texture;
using engine::Vector3;

// Each call makes a new material, so objects share one only when the caller passes the same
// pointer on. An alpha below 1 does not set Transparent by itself.
std::shared_ptr<Material> Paint(Color color, bool transparent = false) {
    auto m = std::make_shared<Material>();
    m->BaseColor = color;
    m->Transparent = transparent;
    return m;
}

// A speckled tile in two shades, so ground reads as ground and not as flat paint.
std::shared_ptr<Texture> Speckle(Color a, Color b, unsigned seed) {
    constexpr int size = 64;
    Random rng(seed);
    std::vector<std::uint8_t> pixels(size * size * 4);
    for (int i = 0; i < size * size; ++i) {
        // One t serves all three channels, so a pixel lies on the line between the two shades.
        // Multiplying two draws favours a: 0.5 and 0.5 give 0.25, a quarter of the way to b.
        float t = rng.Value() * rng.Value();
        auto mix = [&](float x, float y) { return static_cast<std::uint8_t>(255 * (x + (y - x) * t)); };
        pixels[i * 4 + 0] = mix(a.r, b.r);
        pixels[i * 4 + 1] = mix(a.g, b.g);
        pixels[i * 4 + 2] = mix(a.b, b.b);
        pixels[i * 4 + 3] = 255;
    }
    return std::make_shared<Texture>(size, size, std::move(pixels), "speckle");
}

GameObject& Shape(engine::World& world, const char* name, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> paint, Vector3 position, engine::Transform* parent = nullptr) {
    GameObject& object = world.CreateGameObject(name, parent);
    object.GetTransform().LocalPosition = position;
    object.AddComponent<MeshRenderer>(std::move(mesh), std::move(paint));
    return object;
}

// Fades the hills (at most 9 m) out around the road and raises the last 50 m. At x = 100 road is 1
// and the hills vanish; at x = 122 it is exp(-1), about 0.37, which leaves 63% of them. The rise
// is 0 up to z = 150 and 8 m at z = 200, on the road as well.
float HillHeight(float x, float z) {
    float h = 6 * std::sin(x * 0.035f) * std::cos(z * 0.03f) + 3 * std::sin(x * 0.09f + z * 0.05f);
    float road = std::exp(-std::pow((x - 100) / 22.0f, 4.0f)); // the road runs along x = 100
    return h * (1 - road) + 8 * std::pow(std::max(0.0f, (z - 150) / 50.0f), 2.0f);
}

// Parts are placed relative to the truck's origin at ground level and stack without gaps: the
// chassis spans 0.75 to 1.25 m, the bed 1.25 to 1.55 and the cargo 1.55 to 2.75, so changing one
// height means moving what rests on it.
void BuildTruck(engine::World& world, Vector3 at) {
    GameObject& truck = world.CreateGameObject("DemoTruck");
    truck.GetTransform().LocalPosition = at;
    engine::Transform* t = &truck.GetTransform();
    auto red = Paint({0.85f, 0.18f, 0.15f, 1}), grey = Paint({0.25f, 0.26f, 0.28f, 1});
    auto glass = Paint({0.3f, 0.45f, 0.6f, 1}), tyre = Paint({0.08f, 0.08f, 0.09f, 1});
    Shape(world, "Chassis", Mesh::Box({2.3f, 0.5f, 7.5f}), grey, {0, 1.0f, -1.2f}, t);
    Shape(world, "Cab", Mesh::Box({2.4f, 2.2f, 2.2f}), red, {0, 2.35f, 1.6f}, t);
    Shape(world, "Windscreen", Mesh::Box({2.2f, 0.9f, 0.05f}), glass, {0, 2.8f, 2.72f}, t);
    Shape(world, "Bed", Mesh::Box({2.4f, 0.3f, 4.6f}), Paint({0.95f, 0.75f, 0.2f, 1}), {0, 1.4f, -2.6f}, t);
    auto wheel = Mesh::Cylinder(0.55f, 0.45f, 14);
    for (float z : {1.9f, -2.2f, -3.6f})
        for (float x : {-1.2f, 1.2f}) {
            GameObject& w = Shape(world, "Wheel", wheel, tyre, {x, 0.55f, z}, t);
            // Turns the cylinder's upright axis sideways. With radius 0.55 and its centre at 0.55,
            // the wheel just touches the ground.
            w.GetTransform().LocalRotation = Quaternion::AngleAxis(90, Vector3::Forward());
        }
    Shape(world, "Cargo", Mesh::Box({2.0f, 1.2f, 3.6f}), Paint({0.55f, 0.38f, 0.22f, 1}), {0, 2.15f, -2.6f},
          t);
}

} // namespace

void BuildRenderDemoScene(engine::World& world) {
    auto settings = std::make_shared<engine::RenderSettings>();
    settings->FogDensity = 0.006f;
    settings->FogColor = {0.78f, 0.86f, 0.95f, 1};
    // The quality level is carried over before the new settings are provided, so building this
    // scene keeps the level already chosen.
    if (auto* existing = world.FindService<engine::RenderSettings>())
        settings->QualityLevel = existing->QualityLevel;
    world.Provide<engine::RenderSettings>(settings);

    GameObject& sun = world.CreateGameObject("Sun");
    sun.GetTransform().LocalRotation = Quaternion::Euler(50, -35, 0);
    auto& light = sun.AddComponent<engine::Light>();
    light.Intensity = 1.05f;

    // Ground: a 200 m square of hills with grass, rock on the slopes and snow on top.
    constexpr int samples = 101;
    GameObject& ground = world.CreateGameObject("Ground");
    ground.Layer = engine::RenderLayers::Ground;
    auto& terrain = ground.AddComponent<engine::Terrain>();
    terrain.Columns = terrain.Rows = samples;
    terrain.Spacing = 200.0f / (samples - 1);
    // Heights go in row by row, z outside and x inside: with 2 m spacing, x = 10, z = 4 is column
    // 5 of row 2, index 2 * 101 + 5 = 207.
    for (int r = 0; r < samples; ++r)
        for (int c = 0; c < samples; ++c)
            terrain.Heights.push_back(HillHeight(c * terrain.Spacing, r * terrain.Spacing));
    terrain.Layers = {{Speckle({0.36f, 0.62f, 0.25f, 1}, {0.46f, 0.72f, 0.3f, 1}, 1), 6},
                      {Speckle({0.5f, 0.47f, 0.42f, 1}, {0.62f, 0.6f, 0.55f, 1}, 2), 8},
                      {Speckle({0.92f, 0.94f, 0.97f, 1}, {1, 1, 1, 1}, 3), 10}};

    std::vector<Vector3> road, edgeLeft, edgeRight;
    // The edge lines take the height at the road's centre, not at their own x, so they stay level
    // with it. The lifts of 0.06 and 0.08 keep road above ground and lines above road, where equal
    // heights would flicker.
    for (float z = 0; z <= 200; z += 4) {
        float x = 100 + 3 * std::sin(z * 0.03f);
        road.push_back({x, HillHeight(x, z) + 0.06f, z});
        edgeLeft.push_back({x - 3.3f, HillHeight(x, z) + 0.08f, z});
        edgeRight.push_back({x + 3.3f, HillHeight(x, z) + 0.08f, z});
    }
    Shape(world, "Road", Mesh::Ribbon(road, 7.5f), Paint({0.3f, 0.3f, 0.32f, 1}), {});
    Shape(world, "EdgeLeft", Mesh::Ribbon(edgeLeft, 0.25f), Paint({0.95f, 0.95f, 0.95f, 1}), {});
    Shape(world, "EdgeRight", Mesh::Ribbon(edgeRight, 0.25f), Paint({0.95f, 0.95f, 0.95f, 1}), {});

    // Trees as stacked cones on trunks: one mesh each, drawn instanced.
    auto crown = std::make_shared<Mesh>();
    crown->Append(*Mesh::Cone(1.8f, 2.6f, 9), {0, 1.2f, 0});
    crown->Append(*Mesh::Cone(1.4f, 2.2f, 9), {0, 2.5f, 0});
    crown->Append(*Mesh::Cone(0.9f, 1.8f, 9), {0, 3.7f, 0});
    auto trunk = Mesh::Cylinder(0.25f, 1.4f, 6);
    auto leaves = Paint({0.2f, 0.5f, 0.22f, 1}), bark = Paint({0.45f, 0.3f, 0.18f, 1});
    Random rng(42);
    auto spot = [&rng] { return rng.Range(4.0f, 196.0f); };
    for (int i = 0; i < 220; ++i) {
        float x = spot(), z = spot();
        // A skipped spot is not drawn again, so 220 is the upper limit of trees, not their number.
        // The 9 m strip on both sides leaves room for the road, which swings up to 3 m from x =
        // 100.
        if (std::fabs(x - 100) < 9) continue;
        float y = HillHeight(x, z);
        if (y > 9) continue;
        GameObject& tree = world.CreateGameObject("Tree");
        tree.GetTransform().LocalPosition = {x, y, z};
        // A spot from 4 to 196 is reused as a random share, giving scales from 0.81 to 1.29. This
        // third draw also shifts the later positions, so removing it would move the trees that
        // follow.
        tree.GetTransform().LocalScale = Vector3::One() * (0.8f + 0.5f * (spot() / 200));
        Shape(world, "Crown", crown, leaves, {}, &tree.GetTransform());
        Shape(world, "Trunk", trunk, bark, {0, 0.7f, 0}, &tree.GetTransform());
    }

    GameObject& lake =
        Shape(world, "Water", Mesh::Plane(40, 30), Paint({0.2f, 0.5f, 0.8f, 0.75f}, true), {140, 1.2f, 60});
    lake.GetComponent<MeshRenderer>()->CastShadows = false;

    BuildTruck(world, {100, HillHeight(100, 40), 40});

    GameObject& camera = world.CreateGameObject("Main Camera");
    camera.GetTransform().LocalPosition = {92, HillHeight(100, 40) + 6.5f, 26};
    // LookAt needs the position set first, since the direction is taken from there.
    camera.GetTransform().LookAt({101, HillHeight(100, 40) + 1.5f, 44});
    auto& view = camera.AddComponent<engine::Camera>();
    view.FieldOfView = 55;
    view.FarClip = 400;
}

} // namespace app
