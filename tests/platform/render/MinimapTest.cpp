/*
 * Checks the minimap: a camera looking straight down that follows a target and draws its own marks
 * into a texture. The fixture builds a world with a truck and a map, then ticks once so that the
 * map has placed its camera before a test looks at it. Tests then move or destroy the truck, or
 * set marks, and tick again, because the camera, the arrow and the zone pointer are brought up to
 * date by the tick. Whether the camera is in the world's render registry after a tick tells if the
 * picture is redrawn in that frame.
 */
#include "platform/render/Minimap.h"
#include "WorldClock.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Camera;
using engine::GameObject;
using engine::Minimap;
using engine::Quaternion;
using engine::RenderLayers;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Layer is a bit number and CullingMask a set of bits: an object on layer 3 is drawn when the mask
// holds 1 << 3 = 8.
bool Draws(const Camera& camera, const GameObject& object) {
    return (camera.CullingMask & (1 << object.Layer)) != 0;
}

class MinimapTest : public ::testing::Test {
protected:
    engine::World World;
    // World must be declared above Truck: members are initialised in order of declaration, and
    // this one is created from World.
    GameObject& Truck = World.CreateGameObject("Truck");
    Minimap* Map = nullptr;

    // Built as a scene is, so the map wakes after every object exists.
    void Build(bool rotate) {
        World.BeginBuild();
        Truck.GetTransform().LocalPosition = {10, 4, 20};
        Truck.GetTransform().LocalRotation = Quaternion::AngleAxis(90, Vector3::Up()); // facing +x
        Map = &World.CreateGameObject("Minimap").AddComponent<Minimap>();
        // Target and mode are set before EndBuild, so the map already has them when it wakes.
        Map->Target = &Truck;
        Map->RotateWithTarget = rotate;
        World.EndBuild();
        World.Tick(testsupport::FrameSeconds);
    }
};

struct Heading {
    bool Rotate;
    Vector3 ScreenUp; // the world direction at the top of the picture
};

class MinimapHeading : public MinimapTest, public ::testing::WithParamInterface<Heading> {};

TEST_P(MinimapHeading, CameraLooksStraightDownOnTheTargetWithItsHeadingOrNorthUp) {
    Build(GetParam().Rotate);
    Camera* eye = Map->MapCamera();
    ASSERT_NE(eye, nullptr);
    const engine::Transform& t = eye->GetTransform();
    EXPECT_NEAR(t.Position().x, 10, 1e-3f);
    EXPECT_NEAR(t.Position().z, 20, 1e-3f);
    EXPECT_GT(t.Position().y, Map->MarkHeight);
    ExpectNear(t.Forward(), {0, -1, 0});
    ExpectNear(t.Up(), GetParam().ScreenUp);
    // The map follows the truck as it drives on.
    Truck.GetTransform().LocalPosition = {-30, 2, 5};
    // t refers to the transform of the same camera, so the checks below see it moved without
    // fetching it again.
    World.Tick(testsupport::FrameSeconds);
    EXPECT_NEAR(t.Position().x, -30, 1e-3f);
    EXPECT_NEAR(t.Position().z, 5, 1e-3f);
    GameObject* arrow = World.Find("MapArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->GetTransform().Position().x, -30, 1e-3f);
    // Expected in both modes: the arrow turns with the truck even when the picture keeps north up.
    // The move above left the truck's rotation alone, so it still faces +x.
    ExpectNear(arrow->GetTransform().Up(), {1, 0, 0}); // the cone's tip points the truck's way
}

INSTANTIATE_TEST_SUITE_P(Modes, MinimapHeading,
                         ::testing::Values(Heading{true, {1, 0, 0}}, Heading{false, {0, 0, 1}}));

TEST_F(MinimapTest, AZoneOffTheMapIsPointedAtFromItsEdgeUntilItComesOnIt) {
    Build(true); // the truck faces +x, so the map's up is +x
    Map->MarkZone({10, 0, 220}, {10, 20});
    World.Tick(testsupport::FrameSeconds);
    GameObject* pointer = World.Find("MapZonePointer");
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(pointer->ActiveSelf()) << "200 m to the north, far off the map";
    engine::Vector2 onMap;
    ASSERT_TRUE(Map->ZonePointerShown(onMap));
    // With +x at the top of the picture, its right side is -z, so a zone towards +z gets a
    // negative x. The pointer sits at 0.8 of ViewRadius, as the z check below shows, which passes
    // the -0.7 bound and stays inside the picture.
    EXPECT_LT(onMap.x, -0.7f * Map->ViewRadius) << "north lies on the truck's left";
    EXPECT_NEAR(onMap.y, 0, 1e-3f);
    EXPECT_LT(std::hypot(onMap.x, onMap.y), Map->ViewRadius) << "inside the picture";
    ExpectNear(pointer->GetTransform().Up(), {0, 0, 1}); // its tip towards the zone
    EXPECT_NEAR(pointer->GetTransform().Position().z, 20 + Map->ViewRadius * 0.8f, 1e-2f);

    // The truck is now 15 m short of the zone's centre at z = 220, where it was 200 m away before.
    Truck.GetTransform().LocalPosition = {10, 4, 205};
    World.Tick(testsupport::FrameSeconds);
    EXPECT_FALSE(pointer->ActiveSelf()) << "the zone itself shows on the map";
    EXPECT_FALSE(Map->ZonePointerShown(onMap));
}

TEST_F(MinimapTest, MarksShowOnlyOnTheMapWhichDrawsIntoItsPicture) {
    Build(true);
    GameObject& chase = World.CreateGameObject("ChaseCamera");
    Camera& window = chase.AddComponent<Camera>();
    Map->SetRoute({{0, 0, 0}, {0, 5, 50}, {20, 8, 100}});
    Map->MarkZone({20, 8, 100}, {8, 12});
    Camera& eye = *Map->MapCamera();
    ASSERT_TRUE(Map->Picture());
    EXPECT_TRUE(Map->Picture()->RenderTarget);
    EXPECT_EQ(Map->Picture()->Width, Map->Resolution);
    EXPECT_EQ(eye.TargetTexture, Map->Picture());
    EXPECT_TRUE(eye.Orthographic);
    EXPECT_TRUE(engine::RenderRegistry::Of(World).Cameras.Contains(eye));
    // No tick has run since SetRoute and MarkZone, so the marks must exist as soon as those calls
    // return.
    for (const char* name : {"MapRoute", "MapZone", "MapArrow"}) {
        GameObject* mark = World.Find(name);
        ASSERT_NE(mark, nullptr) << name;
        EXPECT_TRUE(Draws(eye, *mark)) << name;
        EXPECT_FALSE(Draws(window, *mark)) << name;
    }
    // Of the level, the map draws the ground only.
    GameObject& ground = World.CreateGameObject("Terrain");
    ground.Layer = RenderLayers::Ground;
    EXPECT_TRUE(Draws(eye, ground));
    EXPECT_TRUE(Draws(window, ground));
    EXPECT_FALSE(Draws(eye, Truck));
    // The route lies flat at the marks' height, over every hill of the level.
    const auto& route = World.Find("MapRoute")->GetComponent<engine::MeshRenderer>()->MeshData;
    // The route's points lie at heights 0, 5 and 8, and none of these may reach the mesh.
    for (const engine::Vertex& v : route->Vertices)
        EXPECT_FLOAT_EQ(v.Position.y, Map->MarkHeight);
    // A new route replaces the old one.
    size_t objects = World.ObjectCount();
    // Two points replace three, so an unchanged object count shows both that the old route is gone
    // and that the count does not depend on the route's length.
    Map->SetRoute({{0, 0, 0}, {0, 0, 10}});
    World.Tick(testsupport::FrameSeconds);
    EXPECT_EQ(World.ObjectCount(), objects);
}

TEST_F(MinimapTest, PictureIsRedrawnEveryFewFrames) {
    Build(true);
    Map->RedrawEvery = 2;
    auto& cameras = engine::RenderRegistry::Of(World).Cameras;
    std::string drawn;
    for (int i = 0; i < 6; ++i) {
        World.Tick(testsupport::FrameSeconds);
        drawn += cameras.Contains(*Map->MapCamera()) ? 'x' : '.';
    }
    // Build has already ticked once, so the first tick here is a skipped one; after that every
    // second tick has the camera registered. Going back to 1 registers it on the very next tick.
    EXPECT_EQ(drawn, ".x.x.x");
    Map->RedrawEvery = 1;
    World.Tick(testsupport::FrameSeconds);
    EXPECT_TRUE(cameras.Contains(*Map->MapCamera()));
}

TEST_F(MinimapTest, AGoneTargetLeavesTheMapWhereItWas) {
    Build(true);
    Vector3 before = Map->MapCamera()->GetTransform().Position();
    // The test does not clear Target, so the map itself has to notice that the truck is gone. A
    // camera falling back to the origin would fail, since it stood at x = 10, z = 20.
    World.Destroy(Truck);
    testsupport::RunSeconds(World, 0.1f);
    ExpectNear(Map->MapCamera()->GetTransform().Position(), before);
}

} // namespace
