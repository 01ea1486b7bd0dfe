/*
 * Casts rays at boxes in known places and checks which object is hit, how far away, and under
 * which filters. Raycast is called without naming a world, and it answers for the one the fixture
 * installed. Most of these tests never step the world, so they also rely on a query seeing objects
 * as they stand at that moment. Box faces lie half a size from the centre, which gives the
 * expected distances.
 */
#include "PhysicsFixture.h"

#include "platform/physics/Physics.h"

using engine::GameObject;
using engine::Physics;
using engine::PhysicsLayers;
using engine::RaycastHit;
using engine::Vector3;
using testsupport::PhysicsFixture;

namespace {

using RaycastTest = PhysicsFixture;

TEST_F(RaycastTest, ReportsTheClosestHitWithPointNormalAndDistance) {
    StaticBox("Near", {0, 0, 5}, {2, 2, 2});
    StaticBox("Far", {0, 0, 9}, {2, 2, 2});
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out in metres: the near box's front
    // face is at 5 - 1 = 4. Although the fixture has a member called Physics, the name before ::
    // is looked up among types and namespaces, so this finds the class.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 20.0f, hit));
    EXPECT_EQ(hit.HitObject->Name, "Near");
    EXPECT_NEAR(hit.Distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.Point.z, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-4f);
    // The same ray turned round has nothing behind it to hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 20.0f));
}

TEST_F(RaycastTest, ShortRayHitsJustInsideItsLengthAndMissesJustOutside) {
    // The trailer's coupling box and a 0.1 m ray from the truck's coupling point.
    StaticBox("CouplingPoint", {0, 1, -1.0f}, {0.4f, 0.4f, 0.4f}, true).Tag = "Trailer";
    struct Case {
        float Gap;
        bool Hit;
    };
    for (Case c : {Case{0.09f, true}, Case{0.11f, false}}) {
        // The box's face is at -1.0 + 0.2 = -0.8, so the origin stands exactly the gap away from
        // it: 0.09 is within the 0.1 m ray, 0.11 is beyond it.
        Vector3 origin{0, 1, -0.8f + c.Gap};
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(origin, {0, 0, -1}, 0.1f, hit), c.Hit) << "gap " << c.Gap;
        if (c.Hit) {
            EXPECT_EQ(hit.HitObject->Tag, "Trailer");
            EXPECT_NEAR(hit.Distance, c.Gap, 1e-4f);
        }
    }
}

TEST_F(RaycastTest, LayersAndTriggerQueriesFilterHits) {
    GameObject& ignored = StaticBox("Ignored", {0, 0, 3}, {1, 1, 1});
    ignored.Layer = PhysicsLayers::IgnoreRaycast;
    StaticBox("Zone", {0, 0, 6}, {1, 1, 1}, true);
    StaticBox("Wall", {0, 0, 9}, {1, 1, 1});
    RaycastHit hit;
    // By default the ray passes the object on the IgnoreRaycast layer but does stop at a trigger.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.HitObject->Name, "Zone");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit, PhysicsLayers::DefaultRaycastLayers,
                                 engine::TriggerQuery::Ignore));
    EXPECT_EQ(hit.HitObject->Name, "Wall");
    // With every layer admitted, the nearest box of the three wins.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit, PhysicsLayers::AllLayers));
    EXPECT_EQ(hit.HitObject->Name, "Ignored");
}

TEST_F(RaycastTest, HitOnABodyNamesTheChildColliderThatWasHit) {
    GameObject& trailer = World.CreateGameObject("Trailer");
    trailer.AddComponent<engine::BoxCollider>(Vector3{2, 1, 6});
    GameObject& point = World.CreateGameObject("AttachPoint", &trailer.GetTransform());
    point.GetTransform().LocalPosition = {0, -1, 2.5f};
    point.AddComponent<engine::BoxCollider>(Vector3{0.3f, 0.3f, 0.3f});
    point.Tag = "Trailer";
    trailer.AddComponent<engine::Rigidbody>(4000.0f).UseGravity = false;
    trailer.GetTransform().LocalPosition = {0, 2, 10};
    Steps(1);

    RaycastHit hit;
    // The attach point ends up at (0, 1, 12.5), below the trailer's box, whose underside is at y
    // 1.5. A ray at y 1 passes under that box and meets the child, while the body reported is
    // still the parent's.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.HitObject, &point);
    EXPECT_EQ(hit.HitRigidbody(), trailer.GetComponent<engine::Rigidbody>());
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.HitObject, &trailer);
}

TEST_F(RaycastTest, SeesObjectsPlacedSinceTheLastStep) {
    Steps(1);
    GameObject& wall = StaticBox("Wall", {0, 0, 3}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 5.0f));
    // No step runs between the move and the next ray, so the query has to take the new position
    // from the transform itself.
    wall.GetTransform().LocalPosition = {10, 0, 3};
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 5.0f));
}

} // namespace
