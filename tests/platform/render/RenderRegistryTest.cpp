/*
 * Checks that the world's render lists hold a component exactly while it is enabled on an active
 * object. Scenery puts a mesh renderer, a light, a camera and a terrain under one parent, and
 * tests switch them off and on by different routes and count what is listed. Components join and
 * leave as their state changes, so most checks need no frame in between; only a change of scene
 * waits for a tick. Static renderers go to a list of their own, chosen at the moment they are
 * enabled.
 */
#include "platform/render/RenderRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using engine::GameObject;
using engine::MeshRenderer;
using engine::RenderRegistry;
using engine::World;

namespace {

// One of each rendering component on its own object under a shared parent.
struct Scenery {
    // Parent is set in the initialiser list because it is a reference and because the child helper
    // needs it in the body. The four pointers are only borrowed from the world, so a Scenery must
    // not be used after its world is gone.
    explicit Scenery(World& world) : Parent(world.CreateGameObject("parent")) {
        auto child = [&](const char* name) -> GameObject& {
            return world.CreateGameObject(name, &Parent.GetTransform());
        };
        Renderer = &child("mesh").AddComponent<MeshRenderer>(engine::Mesh::Box({1, 1, 1}),
                                                             std::make_shared<engine::Material>());
        Sun = &child("sun").AddComponent<engine::Light>();
        View = &child("camera").AddComponent<engine::Camera>();
        Ground = &child("ground").AddComponent<engine::Terrain>();
    }
    std::vector<engine::Component*> All() const { return {Renderer, Sun, View, Ground}; }
    // How many of the four are listed.
    size_t Listed(RenderRegistry& registry) const {
        // Each Contains adds one when true, so the sum runs from 0 to 4 and a single number shows
        // whether any of the four kinds behaves differently.
        return registry.Meshes.Contains(*Renderer) + registry.Lights.Contains(*Sun) +
               registry.Cameras.Contains(*View) + registry.Terrains.Contains(*Ground);
    }
    GameObject& Parent;
    MeshRenderer* Renderer;
    engine::Light* Sun;
    engine::Camera* View;
    engine::Terrain* Ground;
};

TEST(RenderRegistry, ComponentsAreListedExactlyWhileActiveAndEnabled) {
    struct Case {
        const char* What;
        // Leave must take all four components out of the lists and Return must bring them back.
        std::function<void(Scenery&)> Leave, Return;
    };
    // The three routes are a flag on the parent, a flag on each object and a flag on each
    // component. The parent stays active in the last two, so each route is tested alone.
    const Case cases[] = {
        {"parent deactivated", [](Scenery& s) { s.Parent.SetActive(false); },
         [](Scenery& s) { s.Parent.SetActive(true); }},
        {"own objects deactivated",
         [](Scenery& s) {
             for (engine::Component* c : s.All())
                 c->GetGameObject().SetActive(false);
         },
         [](Scenery& s) {
             for (engine::Component* c : s.All())
                 c->GetGameObject().SetActive(true);
         }},
        {"components disabled",
         [](Scenery& s) {
             for (engine::Component* c : s.All())
                 c->SetEnabled(false);
         },
         [](Scenery& s) {
             for (engine::Component* c : s.All())
                 c->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        // A new world for each case, so nothing left by one route can be counted in the next.
        World world;
        Scenery scenery(world);
        RenderRegistry& registry = RenderRegistry::Of(world);
        EXPECT_EQ(scenery.Listed(registry), 4u) << c.What;
        c.Leave(scenery);
        EXPECT_EQ(scenery.Listed(registry), 0u) << c.What;
        c.Return(scenery);
        EXPECT_EQ(scenery.Listed(registry), 4u) << c.What;
        world.Tick(1.0f / 60);
        // Contains cannot tell one entry from two, so the total size is compared as well: a
        // component that joined twice on its return would make it more than 4.
        EXPECT_EQ(registry.Meshes.Size() + registry.Lights.Size() + registry.Cameras.Size() +
                      registry.Terrains.Size(),
                  4u)
            << c.What << ": listed once";
    }
}

TEST(RenderRegistry, DestroyedComponentsAndUnloadedScenesLeaveTheLists) {
    World world;
    // Three renderers and a camera, so that both a single removal and the unloading of a whole
    // scene have something to take away.
    world.RegisterScene("Level", [](World& w) {
        for (int i = 0; i < 3; ++i)
            w.CreateGameObject("box").AddComponent<MeshRenderer>(engine::Mesh::Box({1, 1, 1}),
                                                                 std::make_shared<engine::Material>());
        w.CreateGameObject("camera").AddComponent<engine::Camera>();
    });
    world.RegisterScene("Empty", [](World&) {});
    world.LoadSceneNow("Level");
    RenderRegistry& registry = RenderRegistry::Of(world);
    ASSERT_EQ(registry.Meshes.Size(), 3u);

    // Destroys the renderer alone and not its object. The size is read before any frame has run,
    // so the component must leave the list during the call and not at a later clean-up, or drawing
    // could meet a dead pointer.
    world.Destroy(*registry.Meshes.Items().front());
    EXPECT_EQ(registry.Meshes.Size(), 2u) << "a destroyed renderer leaves at once";
    world.Tick(1.0f / 60);
    // Unlike LoadSceneNow, the change is given a frame to happen before the lists are read.
    world.LoadScene("Empty");
    world.Tick(1.0f / 60);
    EXPECT_EQ(registry.Meshes.Size(), 0u);
    EXPECT_EQ(registry.Cameras.Size(), 0u);
}

TEST(RenderRegistry, StaticRenderersHaveTheirOwnListWhateverTheFlagSaysLater) {
    World world;
    auto& renderer = world.CreateGameObject("rock").AddComponent<MeshRenderer>();
    // The renderer was enabled when it was added and so joined the ordinary list. It has to leave
    // that list before the flag changes, because the flag is read on enabling.
    renderer.SetEnabled(false);
    renderer.Static = true;
    RenderRegistry& registry = RenderRegistry::Of(world);
    std::uint64_t before = registry.StaticMeshes.Revision();
    renderer.SetEnabled(true);
    EXPECT_TRUE(registry.StaticMeshes.Contains(renderer));
    EXPECT_FALSE(registry.Meshes.Contains(renderer));
    // The revision changes when a renderer joins, so a reader that kept the old number can tell
    // that its copy of the list is out of date.
    EXPECT_NE(registry.StaticMeshes.Revision(), before);

    renderer.Static = false; // takes effect at the next enable; it leaves the list it joined
    renderer.SetEnabled(false);
    // Both sizes are added so that an entry left in either list fails the check. Leaving by the
    // current flag would look in the ordinary list and strand the renderer in the static one.
    EXPECT_EQ(registry.StaticMeshes.Size() + registry.Meshes.Size(), 0u);
    renderer.SetEnabled(true);
    EXPECT_TRUE(registry.Meshes.Contains(renderer));
}

TEST(RenderRegistry, InactiveObjectsAreNeverListed) {
    World world;
    GameObject& holder = world.CreateGameObject("hidden");
    // The parent is hidden first, so the trees are created under an inactive parent and their
    // components are never enabled on the way in.
    holder.SetActive(false);
    for (int i = 0; i < 1000; ++i) {
        GameObject& object = world.CreateGameObject("tree", &holder.GetTransform());
        object.AddComponent<MeshRenderer>(engine::Mesh::Box({1, 1, 1}), std::make_shared<engine::Material>());
        object.AddComponent<engine::Light>();
    }
    // A frame is run to show that an update does not list them late either.
    world.Tick(1.0f / 60);
    RenderRegistry& registry = RenderRegistry::Of(world);
    EXPECT_EQ(registry.Meshes.Size() + registry.Lights.Size(), 0u);
    holder.SetActive(true);
    // Activating the one parent reaches all 1000 children at once, with no frame in between.
    EXPECT_EQ(registry.Meshes.Size(), 1000u);
    EXPECT_EQ(registry.Lights.Size(), 1000u);
}

} // namespace
