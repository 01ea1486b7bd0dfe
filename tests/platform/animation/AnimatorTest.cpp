#include "../physics/PhysicsFixture.h"
#include "WarningCapture.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorUpdateMode;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The door's turn about the up axis, in degrees (0 at rest).
float Yaw(const engine::Transform& t) {
    Vector3 along = t.LocalRotation * Vector3::Right();
    return std::atan2(-along.z, along.x) * 180.0f / 3.14159265f;
}

// A gate: a trigger-less frame object with the animator and a "Door" child hinged at its left
// end, 4 m wide, on a kinematic body so its collider follows the animation.
class AnimatorTest : public testsupport::PhysicsFixture {
protected:
    GameObject& Gate = World.CreateGameObject("Gate");
    GameObject& Door = World.CreateGameObject("Door", &Gate.GetTransform());
    Animator* Animation = nullptr;

    void Build(AnimationClip clip, AnimatorUpdateMode mode = AnimatorUpdateMode::AnimatePhysics) {
        Door.GetTransform().LocalPosition = {-2, 0, 0};
        Door.AddComponent<engine::BoxCollider>(Vector3{4, 2, 0.2f}, Vector3{2, 1, 0});
        Door.AddComponent<engine::Rigidbody>(50.0f).IsKinematic = true;
        Animation = &Gate.AddComponent<Animator>();
        Animation->UpdateMode = mode;
        Animation->AddBool("GateOpen", std::move(clip));
    }
    // Whether a ray through the middle of the doorway is stopped by the door.
    bool DoorwayBlocked() {
        engine::RaycastHit hit;
        return engine::Physics::Raycast({0, 1, -5}, {0, 0, 1}, 10, hit) && hit.HitObject == &Door;
    }
};

struct Timing {
    const char* Name;
    float OpenSeconds, CloseSeconds; // time with the parameter true, then false
    float Yaw;                       // degrees the door then stands at
};

class AnimatorTiming : public AnimatorTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(AnimatorTiming, DoorSwingsTowardsWhereTheParameterSendsIt) {
    const Timing& c = GetParam();
    Build(AnimationClip::Swing("Door", Vector3::Up(), 90, 1.0f));
    Animation->SetBool("GateOpen", true);
    Steps(static_cast<int>(std::lround(c.OpenSeconds / Step)));
    Animation->SetBool("GateOpen", false);
    Steps(static_cast<int>(std::lround(c.CloseSeconds / Step)));
    EXPECT_NEAR(Yaw(Door.GetTransform()), c.Yaw, 0.5f);
}

// The swing eases in and out, so it is half way at half time; turned round midway it comes
// back from where it stood, not from the end.
INSTANTIATE_TEST_SUITE_P(Times, AnimatorTiming,
                         ::testing::Values(Timing{"Half", 0.5f, 0, 45}, Timing{"Full", 1.0f, 0, 90},
                                           Timing{"Holds", 3.0f, 0, 90}, Timing{"Closed", 1.0f, 1.0f, 0},
                                           Timing{"TurnedRound", 0.3f, 0.3f, 0},
                                           Timing{"TurnedRoundHalf", 0.6f, 0.1f, 45}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AnimatorTest, ColliderFollowsTheDoorAtTheNextPhysicsStep) {
    Build(AnimationClip::Swing("Door", Vector3::Up(), 90, 1.0f));
    Steps(2);
    EXPECT_TRUE(DoorwayBlocked());
    Animation->SetBool("GateOpen", true);
    Steps(52);
    EXPECT_FALSE(Animation->IsMoving());
    EXPECT_FALSE(DoorwayBlocked());
    Animation->SetBool("GateOpen", false);
    Steps(52);
    EXPECT_TRUE(DoorwayBlocked());
}

TEST_F(AnimatorTest, SlideMovesFromWhereTheDesignerPlacedThePart) {
    Door.GetTransform().LocalRotation = Quaternion::AngleAxis(10, Vector3::Up());
    Build(AnimationClip::Slide("Door", {-4, 0, 0}, 1.0f)); // wakes it: the pose now is its rest
    Animation->SetBool("GateOpen", true);
    Steps(60);
    EXPECT_NEAR(Door.GetTransform().LocalPosition.x, -6, 1e-4f);
    EXPECT_NEAR(Yaw(Door.GetTransform()), 10, 0.01f);
    EXPECT_FLOAT_EQ(Animation->Progress("GateOpen"), 1);
}

struct Paused {
    AnimatorUpdateMode Mode;
    bool MovesWhilePaused;
};

class AnimatorPause : public AnimatorTest, public ::testing::WithParamInterface<Paused> {};

TEST_P(AnimatorPause, TimeScaleZeroFreezesGameTimeModesOnly) {
    Build(AnimationClip::Swing("Door", Vector3::Up(), 90, 1.0f), GetParam().Mode);
    Animation->SetBool("GateOpen", true);
    Steps(25);
    float before = Animation->Progress("GateOpen");
    World.Time.TimeScale = 0;
    Steps(30);
    if (GetParam().MovesWhilePaused)
        EXPECT_FLOAT_EQ(Animation->Progress("GateOpen"), 1);
    else
        EXPECT_FLOAT_EQ(Animation->Progress("GateOpen"), before);
    World.Time.TimeScale = 1;
    Steps(30);
    EXPECT_FLOAT_EQ(Animation->Progress("GateOpen"), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimatorPause,
                         ::testing::Values(Paused{AnimatorUpdateMode::AnimatePhysics, false},
                                           Paused{AnimatorUpdateMode::Normal, false},
                                           Paused{AnimatorUpdateMode::UnscaledTime, true}));

TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
    testsupport::WarningCapture warnings;
    AnimationClip clip = AnimationClip::Slide("Door", {0, 3, 0});
    clip.Tracks.push_back(AnimationClip::Slide("Bar", {0, 1, 0}).Tracks.front());
    Build(std::move(clip));
    Steps(1);
    EXPECT_TRUE(warnings.Saw("'Bar'"));
    EXPECT_FALSE(Animation->SetBool("Open", true));
    EXPECT_TRUE(warnings.Saw("no parameter 'Open'"));
    EXPECT_FALSE(Animation->GetBool("Open"));
    Steps(60);
    EXPECT_FLOAT_EQ(Door.GetTransform().LocalPosition.y, 0);
    // The track that found its part still plays.
    Animation->SetBool("GateOpen", true);
    Steps(60);
    EXPECT_NEAR(Door.GetTransform().LocalPosition.y, 3, 1e-4f);
}

} // namespace
