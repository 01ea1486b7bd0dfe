/*
 * Checks how transforms combine with their parents' placement, and what reparenting does to
 * position and activity.
 */
#include "platform/engine/World.h"

#include <gtest/gtest.h>

using engine::Quaternion;
using engine::Vector3;
using engine::World;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ComposesThroughParents) {
    World world;
    auto& parent = world.CreateGameObject("p").GetTransform();
    auto& child = world.CreateGameObject("c", &parent).GetTransform();
    parent.LocalPosition = {10, 0, 0};
    parent.LocalRotation = Quaternion::AngleAxis(90, Vector3::Up());
    parent.LocalScale = {2, 2, 2};
    child.LocalPosition = {0, 0, 1};
    // Scale turns (0, 0, 1) into (0, 0, 2), the 90 degree turn about up carries it to (2, 0, 0),
    // and the parent's position makes 12.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    child.SetPosition({10, 5, 0});
    // The world offset (0, 5, 0) lies on the rotation axis, so only the scale of 2 changes it, to
    // 2.5.
    ExpectNear(child.LocalPosition, {0, 2.5f, 0});
}

TEST(Transform, ReparentKeepsWorldPlacementWhenAsked) {
    World world;
    auto& a = world.CreateGameObject("a").GetTransform();
    auto& b = world.CreateGameObject("b").GetTransform();
    a.LocalPosition = {1, 2, 3};
    b.LocalPosition = {5, 0, 0};
    a.SetParent(&b, true);
    ExpectNear(a.Position(), {1, 2, 3});
    // Keeping the world place means subtracting b's position: 1 - 5 = -4.
    ExpectNear(a.LocalPosition, {-4, 2, 3});
    EXPECT_EQ(b.GetChild(0), &a);
    a.SetParent(nullptr, false);
    EXPECT_EQ(b.ChildCount(), 0);
}

TEST(Transform, ReparentingIntoAnInactiveParentDeactivates) {
    World world;
    auto& hidden = world.CreateGameObject("hidden");
    hidden.SetActive(false);
    auto& item = world.CreateGameObject("item");
    item.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_FALSE(item.ActiveInHierarchy());
    EXPECT_EQ(world.Find("item"), nullptr);
}

} // namespace
