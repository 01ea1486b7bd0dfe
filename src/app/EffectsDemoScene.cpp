/*
 * Builds one demo scene in four variants by first making the plain render demo scene and then
 * changing what it finds there by name. BuildLook takes the sky, light and fog from ValuesOf,
 * swaps the ground and road pictures, and hangs weather, lamps or a burst on the truck. Minimap
 * and gate follow, and the camera is placed last, relative to the truck. Objects passed through
 * Effect carry the tag by which they can be found and switched; the gate is not among them.
 */
#include "app/EffectsDemoScene.h"

#include "app/RenderDemoScene.h"
#include "platform/animation/Animator.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Minimap.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Terrain.h"
#include "platform/render/TextureRecipes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

#include <memory>

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Rain and Night share the green ground and plain road with Day; only Snow swaps those pictures as
// well.
enum class Look { Day, Snow, Rain, Night };

// The settings that differ by look and are copied into the render settings and the sun; ground,
// road and particles are chosen in BuildLook instead.
struct LookValues {
    std::shared_ptr<engine::SkyboxMaterial> Sky;
    Color Ambient, Fog;
    float FogDensity, Sun;
    engine::LightShadows Shadows;
};

// Rain and Night dim the sun to 0.1 and drop its shadows, while Day and Snow keep soft ones.
LookValues ValuesOf(Look look) {
    switch (look) {
    case Look::Snow:
        return {
            engine::SkyboxMaterial::Snow(), {0.62f, 0.64f, 0.68f, 1}, {0.82f, 0.84f, 0.87f, 1}, 0.012f, 0.7f,
            engine::LightShadows::Soft};
    case Look::Rain:
        return {
            engine::SkyboxMaterial::Rain(), {0.3f, 0.32f, 0.35f, 1}, {0.33f, 0.35f, 0.39f, 1}, 0.012f, 0.1f,
            engine::LightShadows::None};
    case Look::Night:
        return {
            engine::SkyboxMaterial::Night(), {0.08f, 0.1f, 0.16f, 1}, {0.05f, 0.07f, 0.14f, 1}, 0.008f, 0.1f,
            engine::LightShadows::None};
    // Day leaves the switch for the return below it, so the function has a value on every path.
    case Look::Day:
        break;
    }
    return {
        engine::SkyboxMaterial::GreenDay(), {0.45f, 0.47f, 0.5f, 1}, {0.78f, 0.86f, 0.95f, 1}, 0.006f, 1.05f,
        engine::LightShadows::Soft};
}

// The position is relative to the parent, so the child follows it: a lamp or snowfall made here
// moves with the truck.
GameObject& Child(engine::World& world, const char* name, GameObject& parent, Vector3 at) {
    GameObject& child = world.CreateGameObject(name, &parent.GetTransform());
    child.GetTransform().LocalPosition = at;
    return child;
}

// Marks an object as one of the effects, which the effects benchmark switches off and on.
GameObject& Effect(GameObject& object) {
    object.Tag = EffectsDemoTag;
    return object;
}

std::shared_ptr<engine::Material> Paint(Color color) {
    auto m = std::make_shared<engine::Material>();
    m->BaseColor = color;
    return m;
}

// A gate across the road ahead of the truck, opening from the start.
void BuildGate(engine::World& world, Vector3 at) {
    GameObject& gate = world.CreateGameObject("Gate");
    gate.GetTransform().LocalPosition = at;
    // Both posts draw this one mesh, but each gets a material of its own from Paint.
    auto post = engine::Mesh::Box({0.3f, 2.4f, 0.3f});
    for (float x : {-4.2f, 4.2f})
        Child(world, "Post", gate, {x, 1.2f, 0})
            .AddComponent<engine::MeshRenderer>(post, Paint({0.3f, 0.3f, 0.32f, 1}));
    // The door's origin is the hinge, 4 to the left of the gate's middle. The bar is 8 long and
    // centred 4 to the right of it, so it spans -4 to 4 when shut and turns about its end, not its
    // middle.
    GameObject& door = Child(world, "Door", gate, {-4, 0, 0});
    Child(world, "Bar", door, {4, 1.1f, 0})
        .AddComponent<engine::MeshRenderer>(engine::Mesh::Box({8, 0.35f, 0.15f}),
                                            Paint({0.9f, 0.2f, 0.15f, 1}));
    // Size and centre repeat the bar's own, because the collider sits on the door and not on the
    // bar; change them together.
    door.AddComponent<engine::BoxCollider>(Vector3{8, 0.35f, 0.15f}, Vector3{4, 1.1f, 0});
    // Kinematic, so the animation moves the door and a truck pushing against it does not.
    door.AddComponent<engine::Rigidbody>(80.0f).IsKinematic = true;
    auto& animator = gate.AddComponent<engine::Animator>();
    // The clip refers to the door by the object name given above, so the two strings must stay
    // equal.
    animator.AddBool("GateOpen", engine::AnimationClip::Swing("Door", Vector3::Up(), 80, 1.0f));
    animator.SetBool("GateOpen", true);
}

// Called once for each side with x -0.8 and 0.8. The lamp is a child of the truck, so the beam
// travels and turns with it.
void Headlight(engine::World& world, GameObject& truck, float x) {
    GameObject& lamp = Effect(Child(world, "Headlight", truck, {x, 1.3f, 2.8f}));
    lamp.GetTransform().LocalRotation = engine::Quaternion::AngleAxis(8, Vector3::Right());
    auto& light = lamp.AddComponent<engine::Light>();
    light.Type = engine::LightType::Spot;
    light.LightColor = {1, 0.95f, 0.8f, 1};
    light.Intensity = 2.2f;
    light.Range = 40;
    light.SpotAngle = 50;
}

// The map in the top-right corner: the demo road as the route, a parking zone near its end.
void BuildMinimap(engine::World& world, GameObject& truck) {
    auto& map = Effect(world.CreateGameObject("Minimap")).AddComponent<engine::Minimap>();
    map.Target = &truck;
    std::vector<Vector3> route;
    // Steps of 4 from 0 to 200 give 51 points, both ends included, swaying up to 3 either side of
    // x 100.
    for (float z = 0; z <= 200; z += 4)
        route.push_back({100 + 3 * std::sin(z * 0.03f), 0, z});
    map.SetRoute(route);
    // Repeats the route's formula at z 80, which puts the zone on the line at x of about 102.03.
    // If the curve above changes, this has to change too.
    map.MarkZone({100 + 3 * std::sin(80 * 0.03f), 0, 80}, {8, 12});
    // The canvas carries the tag for the whole HUD; the image below is its child and has no tag of
    // its own.
    GameObject& canvas = Effect(world.CreateGameObject("HUD"));
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    GameObject& corner = world.CreateGameObject("MinimapImage", &canvas.GetTransform());
    auto& rect = corner.AddComponent<engine::RectTransform>();
    // With anchors and pivot all in the top right corner, the offset of -30, -30 leaves a margin
    // of 30 to both edges at any canvas size.
    rect.AnchorMin = rect.AnchorMax = rect.Pivot = {1, 1};
    rect.SizeDelta = {300, 300};
    rect.SetAnchoredPosition({-30, -30});
    auto& image = corner.AddComponent<engine::Image>();
    // Shows the picture owned by the map component, which is why the map is made before the image.
    image.Sprite = map.Picture();
    image.CornerRadius = 40;
}

void BuildLook(engine::World& world, Look look) {
    // Has to come first: the terrain, road, sun, truck and camera changed below are looked up in
    // the scene this builds.
    BuildRenderDemoScene(world);
    LookValues values = ValuesOf(look);
    auto& settings = world.Service<engine::RenderSettings>();
    settings.Skybox = values.Sky;
    // The look's ground: the terrain's layer list and the road's picture swapped, as a level does.
    if (auto* ground = world.FindObjectOfType<engine::Terrain>())
        ground->Layers =
            look == Look::Snow ? engine::TextureRecipes::SnowLayers() : engine::TextureRecipes::GreenLayers();
    if (GameObject* road = world.Find("Road")) {
        // Changes the road's existing material in place, so anything else drawn with that same
        // material changes too.
        auto& paint = road->GetComponent<engine::MeshRenderer>()->MaterialData;
        paint->BaseColor = {1, 1, 1, 1};
        paint->MainTexture = engine::TextureRecipes::Make(look == Look::Snow ? "RoadSnow" : "Road");
        paint->TextureScale = 0.25f;
    }
    settings.Ambient = values.Ambient;
    settings.FogColor = values.Fog;
    settings.FogDensity = values.FogDensity;
    // Terrain, road, sun and camera are optional here and skipped when absent.
    if (GameObject* sun = world.Find("Sun")) {
        auto* light = sun->GetComponent<engine::Light>();
        light->Intensity = values.Sun;
        light->Shadows = values.Shadows;
    }
    // The truck is required, unlike the objects above: the effects, the minimap, the gate and the
    // camera are all placed by it.
    GameObject& truck = *world.Find("DemoTruck");
    // No offset is given, so the weather is centred on the truck and stays around it as it drives.
    if (look == Look::Snow)
        Effect(Child(world, "Snow", truck, {}))
            .AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Snowfall());
    if (look == Look::Rain)
        Effect(Child(world, "Rain", truck, {}))
            .AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Rain());
    if (look == Look::Night)
        for (float x : {-0.8f, 0.8f})
            Headlight(world, truck, x);
    if (look == Look::Day)
        Effect(Child(world, "Celebration", truck, {0, 3.5f, 0}))
            .AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Celebration());
    // Added in every look, near the truck's rear on one side.
    Effect(Child(world, "TireWater", truck, {-1.2f, 0.2f, -3.6f}))
        .AddComponent<engine::ParticleSystem>(engine::ParticleSettings::TyreSplash());
    BuildMinimap(world, truck);
    // Read as a world position, since the gate and the camera are not children of the truck and
    // stay where they are put.
    Vector3 at = truck.GetTransform().Position();
    BuildGate(world, at + Vector3{2.5f, 0, 14});
    // The chase camera's view: behind and above the truck, looking down the road.
    if (GameObject* camera = world.Find("Main Camera")) {
        // The position is set before LookAt, which aims from wherever the camera then stands: 16
        // behind the truck and 7 above it, towards a point 12 ahead.
        camera->GetTransform().LocalPosition = at + Vector3{0.5f, 7.0f, -16};
        camera->GetTransform().LookAt(at + Vector3{1.5f, 1.0f, 12});
    }
}

} // namespace

// The four names share one builder and differ only in the look passed to it.
void RegisterEffectsDemoScenes(engine::World& world) {
    world.RegisterScene("EffectsDay", [](engine::World& w) { BuildLook(w, Look::Day); });
    world.RegisterScene("EffectsSnow", [](engine::World& w) { BuildLook(w, Look::Snow); });
    world.RegisterScene("EffectsRain", [](engine::World& w) { BuildLook(w, Look::Rain); });
    world.RegisterScene("EffectsNight", [](engine::World& w) { BuildLook(w, Look::Night); });
}

} // namespace app
