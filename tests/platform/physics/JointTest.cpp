/*
 * Ties rigid bodies together with a joint and measures how far its two anchors drift apart. Each
 * test sets up its joint before the first step, because with the automatic anchor on, the
 * connected anchor is derived from where the bodies stand. The tests then disturb the bodies
 * through gravity, a velocity, a moved anchor or a spin, and compare the settled poses with
 * hand-worked values.
 */
#include "PhysicsFixture.h"

#include "platform/physics/ConfigurableJoint.h"

#include <cmath>

using engine::ConfigurableJoint;
using engine::GameObject;
using engine::JointMotion;
using engine::Rigidbody;
using engine::Vector3;
using testsupport::PhysicsFixture;

namespace {

class JointTest : public PhysicsFixture {
protected:
    // Locks the three linear axes and leaves the angular motions as the component sets them, so a
    // test that needs them limited sets them itself.
    ConfigurableJoint& LockAll(GameObject& object) {
        auto& joint = object.AddComponent<ConfigurableJoint>();
        joint.XMotion = joint.YMotion = joint.ZMotion = JointMotion::Locked;
        return joint;
    }
    // Distance in metres between the two anchors in world space; a joint that holds keeps it near
    // 0.
    static float Gap(const ConfigurableJoint& joint) {
        return Vector3::Distance(joint.AnchorWorld(), joint.ConnectedAnchorWorld());
    }
};

TEST_F(JointTest, JointWithoutConnectedBodyHoldsItsAnchorInTheWorld) {
    GameObject& weight = BodyBox("Weight", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 50.0f);
    auto& joint = LockAll(weight);
    joint.Anchor = {0, 1, 0};
    Steps(100);
    EXPECT_LT(Gap(joint), 0.01f);
    EXPECT_NEAR(weight.GetTransform().Position().y, 5.0f, 0.01f);
    // With no connected body the connected anchor is a world position: body height 5 plus local
    // anchor 1 gives 6.
    EXPECT_NEAR(joint.ConnectedAnchor.y, 6.0f, 1e-4f); // written by the automatic anchor
}

TEST_F(JointTest, ConnectedBodyTowsTheJoinedBody) {
    GameObject& tractor = BodyBox("Tractor", {0, 1, 0}, {1, 1, 1}, 100.0f);
    GameObject& trailer = BodyBox("Trailer", {0, 1, -2}, {1, 1, 1}, 50.0f);
    for (GameObject* o : {&tractor, &trailer})
        o->GetComponent<Rigidbody>()->UseGravity = false;
    auto& joint = LockAll(trailer);
    // The trailer's anchor lies at -2 + 1 = -1 on z, midway between the two centres.
    joint.Anchor = {0, 0, 1};
    joint.ConnectedBody = tractor.GetComponent<Rigidbody>();
    Steps(1);
    tractor.GetComponent<Rigidbody>()->SetVelocity({0, 0, 3});
    Steps(50);
    EXPECT_LT(Gap(joint), 0.01f);
    EXPECT_NEAR(trailer.GetTransform().Position().z - tractor.GetTransform().Position().z, -2.0f, 0.02f);
    // Momentum is shared: 100 kg at 3 m/s carry 150 kg at 2 m/s, 2 m in the second.
    EXPECT_NEAR(trailer.GetComponent<Rigidbody>()->Velocity().z, 2.0f, 0.01f);
    // The trailer starts at z -2 and travels 2 m.
    EXPECT_NEAR(trailer.GetTransform().Position().z, 0.0f, 0.05f);
}

TEST_F(JointTest, SwitchingOffTheAutomaticAnchorPullsToTheGivenAnchor) {
    GameObject& tractor = BodyBox("Tractor", {0, 1, 0}, {1, 1, 1}, 100.0f);
    GameObject& trailer = BodyBox("Trailer", {0, 1, -2.3f}, {1, 1, 1}, 50.0f);
    for (GameObject* o : {&tractor, &trailer})
        o->GetComponent<Rigidbody>()->UseGravity = false;
    // The frozen tractor cannot give way, so closing the gap has to move the trailer.
    tractor.GetComponent<Rigidbody>()->Constraints = engine::RigidbodyConstraints::FreezeAll;
    auto& joint = LockAll(trailer);
    joint.Anchor = {0, 0, 1};
    joint.ConnectedBody = tractor.GetComponent<Rigidbody>();
    Steps(10);
    // The anchor taken from the starting pose: trailer at -2.3 plus local 1, seen from a tractor
    // at 0.
    EXPECT_NEAR(joint.ConnectedAnchor.z, -1.3f, 1e-3f);
    joint.AutoConfigureConnectedAnchor = false;
    joint.ConnectedAnchor = {0, 0, -1.0f};
    Steps(100);
    EXPECT_LT(Gap(joint), 0.01f);
    // The connected anchor is now at z -1, and the trailer's centre sits 1 m behind it, so the
    // trailer is drawn 0.3 m forward.
    EXPECT_NEAR(trailer.GetTransform().Position().z, -2.0f, 0.01f);
}

TEST_F(JointTest, AngularLimitStopsTheTwist) {
    GameObject& post = BodyBox("Post", {0, 1, 0}, {1, 1, 1}, 100.0f);
    post.GetComponent<Rigidbody>()->Constraints = engine::RigidbodyConstraints::FreezeAll;
    GameObject& arm = BodyBox("Arm", {0, 1, -2}, {0.5f, 0.5f, 2}, 20.0f);
    arm.GetComponent<Rigidbody>()->UseGravity = false;
    auto& joint = LockAll(arm);
    joint.Anchor = {0, 0, 1.5f};
    joint.ConnectedBody = post.GetComponent<Rigidbody>();
    joint.AngularXMotion = joint.AngularZMotion = JointMotion::Locked;
    joint.AngularYMotion = JointMotion::Limited;
    joint.AngularYLimit = 30.0f;
    Steps(1);
    // Left unchecked, 3 rad/s over the 2 s that follow would turn the arm about 344 degrees, far
    // past the limit.
    arm.GetComponent<Rigidbody>()->SetAngularVelocity({0, 3, 0});
    Steps(100);
    engine::Quaternion q = arm.GetTransform().Rotation();
    // For a turn by angle a about y, q.y is sin(a/2) and q.w is cos(a/2), so twice the arctangent
    // gives a. At 30 degrees they are 0.259 and 0.966. Taking the absolute value lets either
    // direction of twist pass.
    float yaw = 2.0f * std::atan2(std::fabs(q.y), q.w) * 180.0f / 3.14159265f;
    EXPECT_NEAR(yaw, 30.0f, 2.0f);
    EXPECT_LT(Gap(joint), 0.01f);
}

} // namespace
