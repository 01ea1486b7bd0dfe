/*
 * Checks how a render queue turns the registry's lists into what a frame draws: items with a world
 * matrix and bounding sphere, cameras in order, one sun and the local lights. Each test builds a
 * small world, calls Gather with that world's registry and reads the queue's lists. Static
 * renderers are held over between calls and read again only when their list changes, while moving
 * ones are read on each Gather. Tests that change the world must therefore gather again before
 * they look.
 */
#include "platform/render/RenderQueue.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::RenderItem;
using engine::RenderQueue;
using engine::RenderRegistry;
using engine::Vector3;
using engine::World;

namespace {

// Adds a cube with edges of 2 around its own origin, so its corners lie one unit out along each
// axis. The renderer is enabled on return and already sits in the list that its flag chose.
MeshRenderer& Box(World& world, Vector3 at, bool isStatic = false) {
    GameObject& object = world.CreateGameObject("box");
    object.GetTransform().LocalPosition = at;
    auto& renderer =
        object.AddComponent<MeshRenderer>(engine::Mesh::Box({2, 2, 2}), std::make_shared<engine::Material>());
    renderer.SetEnabled(false); // the flag is read on enabling
    renderer.Static = isStatic;
    renderer.SetEnabled(true);
    return renderer;
}

// Multiplies a point by the item's matrix, which is stored column by column: elements 0 to 2 are
// where the x axis goes and 12 to 14 are the translation. The bottom row is left out, as it does
// not matter for a matrix that only moves, turns and scales.
Vector3 Apply(const RenderItem& item, Vector3 p) {
    const float* m = item.Model;
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(RenderQueue, ItemsCarryTheWorldMatrixAndBoundsThroughParents) {
    World world;
    GameObject& parent = world.CreateGameObject("parent");
    parent.GetTransform().LocalPosition = {10, 0, 0};
    parent.GetTransform().LocalRotation = Quaternion::AngleAxis(90, Vector3::Up());
    GameObject& child = world.CreateGameObject("child", &parent.GetTransform());
    // The parent's quarter turn takes +z to +x, so this offset of 5 puts the child at {15, 0, 0}
    // in the world. A queue that ignored the parent's rotation would give {10, 0, 5}.
    child.GetTransform().LocalPosition = {0, 0, 5};
    child.GetTransform().LocalScale = {1, 3, 1};
    child.AddComponent<MeshRenderer>(engine::Mesh::Box({2, 2, 2}), std::make_shared<engine::Material>());

    RenderQueue queue;
    queue.Gather(RenderRegistry::Of(world));
    ASSERT_EQ(queue.MovingItems().size(), 1u);
    const RenderItem& item = queue.MovingItems().front();
    Vector3 origin = child.GetTransform().Position();
    ExpectNear(Apply(item, {}), origin);
    ExpectNear(Apply(item, {1, 1, 0}), child.GetTransform().TransformPoint({1, 1, 0}));
    ExpectNear(item.Centre, origin);
    // The corner {1, 1, 1} lies sqrt(3) from the centre, and the largest scale of 3 makes about
    // 5.196. Using the largest axis for the whole sphere keeps it around the mesh whichever way
    // the mesh is stretched.
    EXPECT_NEAR(item.Radius, std::sqrt(3.0f) * 3, 1e-4f) << "the box's corner, scaled by the largest axis";
}

TEST(RenderQueue, StaticRenderersAreReadOnceMovingOnesEveryFrame) {
    World world;
    MeshRenderer& rock = Box(world, {0, 0, 0}, true);
    Box(world, {4, 0, 0}, true);
    MeshRenderer& truck = Box(world, {0, 0, 9});
    RenderQueue queue;
    RenderRegistry& registry = RenderRegistry::Of(world);
    queue.Gather(registry);
    ASSERT_EQ(queue.StaticItems().size(), 2u);
    ASSERT_EQ(queue.MovingItems().size(), 1u);

    // Both are moved after the first Gather, and only the truck is expected to follow.
    rock.GetTransform().LocalPosition = {50, 0, 0};
    truck.GetTransform().LocalPosition = {0, 0, 20};
    for (int i = 0; i < 3; ++i)
        queue.Gather(registry);
    EXPECT_EQ(queue.StaticRebuilds(), 1) << "no static renderer joined or left";
    // Element 14 is the z translation, so the truck's item shows its new place.
    EXPECT_FLOAT_EQ(queue.MovingItems().front().Model[14], 20);
    // Searched by renderer, so the test does not depend on the order of the static items.
    bool rockStayed = false;
    for (const RenderItem& item : queue.StaticItems())
        rockStayed |= item.Renderer == &rock && item.Model[12] == 0;
    EXPECT_TRUE(rockStayed) << "a static renderer keeps the place it was enabled at";

    // Leaving and rejoining the list is what makes the queue read static renderers again, so the
    // next Gather rebuilds once and finds the rock at x = 50. Code that moves static scenery has
    // to do the same.
    rock.SetEnabled(false);
    rock.SetEnabled(true);
    queue.Gather(registry);
    EXPECT_EQ(queue.StaticRebuilds(), 2);
    bool rockMoved = false;
    for (const RenderItem& item : queue.StaticItems())
        rockMoved |= item.Renderer == &rock && item.Model[12] == 50;
    EXPECT_TRUE(rockMoved);
}

TEST(RenderQueue, SkipsRenderersWithNothingToDraw) {
    World world;
    // The three ways to have nothing to draw: no mesh, no material, and a mesh that exists but has
    // no vertices or indices. None may reach the queue, which would otherwise hand on a null
    // pointer or an empty draw.
    world.CreateGameObject("no mesh").AddComponent<MeshRenderer>(nullptr,
                                                                 std::make_shared<engine::Material>());
    world.CreateGameObject("no material").AddComponent<MeshRenderer>(engine::Mesh::Box({1, 1, 1}), nullptr);
    world.CreateGameObject("empty mesh")
        .AddComponent<MeshRenderer>(std::make_shared<engine::Mesh>(), std::make_shared<engine::Material>());
    RenderQueue queue;
    queue.Gather(RenderRegistry::Of(world));
    EXPECT_TRUE(queue.MovingItems().empty());
}

// Scenery whose vertices the renderer freed once they were on the GPU still draws where it did.
TEST(RenderQueue, AMeshFreedForItsGpuCopyKeepsItsBoundsAndDraws) {
    World world;
    MeshRenderer& rock = Box(world, {3, 0, 0}, true);
    // The first box reaches from -1 to 1 in height and the second, raised by 4, from 3 to 5.
    // Together they span -1 to 5 with the centre at height 2, which is where the 2 in the last
    // check comes from.
    rock.MeshData->Append(*engine::Mesh::Box({2, 2, 2}), {0, 4, 0});
    const size_t indices = rock.MeshData->Indices.size();
    const engine::MeshBounds before = rock.MeshData->Bounds();
    rock.MeshData->FreeCpuCopy();
    EXPECT_TRUE(rock.MeshData->IsFreed());
    EXPECT_TRUE(rock.MeshData->Vertices.empty());
    // Zero capacity shows that the memory was given back; clearing the vector alone would leave it
    // allocated.
    EXPECT_EQ(rock.MeshData->Vertices.capacity(), 0u);
    // Taken from a stored count, as the index list may be gone by now.
    EXPECT_EQ(rock.MeshData->IndexCount(), indices);
    ExpectNear(rock.MeshData->Bounds().Centre, before.Centre);
    EXPECT_FLOAT_EQ(rock.MeshData->Bounds().Radius, before.Radius);

    RenderQueue queue;
    // The first Gather comes after the vertices are freed, so the item's bounds have to come from
    // what the mesh remembered.
    queue.Gather(RenderRegistry::Of(world));
    ASSERT_EQ(queue.StaticItems().size(), 1u);
    ExpectNear(queue.StaticItems().front().Centre, Vector3{3, 2, 0});
}

// Content that may never be shown names how its mesh is made; it is made once, when first shown.
TEST(RenderQueue, AMeshSourceIsMadeOnceWhenTheRendererIsFirstShown) {
    World world;
    GameObject& trees = world.CreateGameObject("trees");
    // Hidden before the renderer is added; on an active object the renderer would be enabled at
    // once and the mesh made straight away.
    trees.SetActive(false);
    int made = 0;
    // The maker counts its own calls through a captured reference, so made must outlive the
    // renderer's use of it.
    auto& renderer = trees.AddComponent<MeshRenderer>(engine::MeshMaker{[&made] {
                                                          ++made;
                                                          return engine::Mesh::Box({1, 1, 1});
                                                      }},
                                                      std::make_shared<engine::Material>());
    RenderQueue queue;
    queue.Gather(RenderRegistry::Of(world));
    EXPECT_EQ(made, 0) << "nothing made while hidden";
    EXPECT_EQ(renderer.MeshData, nullptr);

    trees.SetActive(true);
    queue.Gather(RenderRegistry::Of(world));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(queue.MovingItems().size(), 1u);
    trees.SetActive(false);
    trees.SetActive(true);
    EXPECT_EQ(made, 1) << "shown again, the same mesh";
    // The source is emptied once it has been used, so hiding and showing the trees again has
    // nothing to run a second time.
    EXPECT_FALSE(renderer.MeshSource);
}

TEST(RenderQueue, CamerasByDepthBrightestSunAndNearestLocalLightsFirst) {
    World world;
    // The camera of depth 5 is added before the one of depth -1, so a queue that kept the order of
    // creation would fail.
    auto camera = [&](int depth, Vector3 at) {
        GameObject& object = world.CreateGameObject("camera");
        object.GetTransform().LocalPosition = at;
        object.AddComponent<engine::Camera>().Depth = depth;
    };
    camera(5, {100, 0, 0});
    camera(-1, {0, 0, 0});
    auto light = [&](engine::LightType type, float intensity, Vector3 at) -> engine::Light& {
        GameObject& object = world.CreateGameObject("light");
        object.GetTransform().LocalPosition = at;
        auto& l = object.AddComponent<engine::Light>();
        l.Type = type;
        l.Intensity = intensity;
        return l;
    };
    light(engine::LightType::Directional, 0.5f, {});
    engine::Light& sun = light(engine::LightType::Directional, 1.2f, {});
    // The brightest of the three, but disabled, so the sun must be the one at 1.2 and not this
    // one.
    light(engine::LightType::Directional, 3.0f, {}).SetEnabled(false);
    // From the first camera at the origin the lights are 30 and 3 away. From the other camera at x
    // = 100 they are 70 and 97 away, so the order below also shows which camera the distances are
    // measured from.
    engine::Light& far = light(engine::LightType::Point, 1, {30, 0, 0});
    engine::Light& near = light(engine::LightType::Spot, 1, {3, 0, 0});
    light(engine::LightType::Point, 0, {1, 0, 0}); // dark: not drawn

    RenderQueue queue;
    queue.Gather(RenderRegistry::Of(world));
    ASSERT_EQ(queue.Cameras().size(), 2u);
    EXPECT_EQ(queue.Cameras()[0]->Depth, -1);
    EXPECT_EQ(queue.Sun(), &sun);
    ASSERT_EQ(queue.LocalLights().size(), 2u);
    EXPECT_EQ(queue.LocalLights()[0], &near) << "nearest the first camera, the one of lowest depth";
    EXPECT_EQ(queue.LocalLights()[1], &far);
}

} // namespace
