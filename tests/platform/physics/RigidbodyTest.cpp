/*
 * Checks how a rigid body and its object's transform follow each other: gravity and velocities
 * move the object, and placing the object moves the body. The first group of tests uses a fresh
 * body in each and compares it with simple mechanics. The second group starts from a box that has
 * gone to sleep on the ground and checks what wakes it. Body settings are changed between runs of
 * steps and are expected to take effect in the steps that follow.
 */
#include "PhysicsFixture.h"

#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"

#include <functional>

using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;
using testsupport::PhysicsFixture;

namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, FreeFallFollowsTheClosedForm) {
    GameObject& ball = Ball("Ball", {0, 100, 0}, 0.5f);
    Steps(50); // one simulated second
    // Semi-implicit Euler in n steps of dt falls g dt^2 n (n + 1) / 2: 5.003 m, against the
    // continuous g t^2 / 2 = 4.905 m.
    float fallen = 100.0f - ball.GetTransform().Position().y;
    EXPECT_NEAR(fallen, 9.81f * Step * Step * 50 * 51 / 2, 1e-3f);
    // Speed gains g times dt in each step, so after 50 steps it is 9.81 m/s, with none of the step
    // error the distance has.
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->Velocity().y, -9.81f, 0.01f);
}

TEST_F(RigidbodyTest, BoxComesToRestOnTheGround) {
    Ground();
    GameObject& box = BodyBox("Box", {0, 2, 0}, {1, 1, 1});
    Steps(150);
    // The box's centre rests half its height above the ground. The drop of 1.5 m takes about 0.55
    // s of the 3 s simulated.
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_LT(box.GetComponent<Rigidbody>()->Velocity().Length(), 0.01f);
}

TEST_F(RigidbodyTest, NothingMovesAtTimeScaleZero) {
    GameObject& ball = Ball("Ball", {0, 10, 0}, 0.5f);
    ball.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    Steps(5);
    Vector3 before = ball.GetTransform().Position();
    // The step counter shows that physics did not run at all, which an unchanged position alone
    // would not prove.
    long steps = Physics.StepCount();
    engine::Time::SetScale(0);
    Steps(100);
    EXPECT_EQ(ball.GetTransform().Position(), before);
    EXPECT_EQ(Physics.StepCount(), steps);
    // The scale is set through a static call, not on this world, so it must go back to 1 here. The
    // checks above are EXPECT and not ASSERT, so a failure still reaches this line.
    engine::Time::SetScale(1);
    Steps(1);
    EXPECT_NE(ball.GetTransform().Position(), before);
}

TEST_F(RigidbodyTest, FrozenBodyStaysWhereItIsUntilReleased) {
    Ground();
    GameObject& box = BodyBox("Box", {0, 3, 0}, {1, 1, 1});
    auto& body = *box.GetComponent<Rigidbody>();
    body.Constraints = RigidbodyConstraints::FreezeAll;
    Steps(50);
    EXPECT_NEAR(box.GetTransform().Position().y, 3.0f, 1e-4f);
    // Assigning the field is all that is done to release the body; it must then fall 2.5 m, about
    // 0.7 s of the 2 s given.
    body.Constraints = RigidbodyConstraints::None;
    Steps(100);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, VelocitySetByCodeCarriesTheBody) {
    GameObject& ball = Ball("Ball", {0, 0, 0}, 0.5f);
    auto& body = *ball.GetComponent<Rigidbody>();
    body.UseGravity = false;
    body.SetVelocity({2, 0, 0});
    Steps(50);
    EXPECT_NEAR(ball.GetTransform().Position().x, 2.0f, 0.01f);
    // With gravity off nothing else slows the ball, so both velocities are cleared to hold it at x
    // 2.
    body.SetVelocity({});
    body.SetAngularVelocity({});
    Steps(10);
    EXPECT_NEAR(ball.GetTransform().Position().x, 2.0f, 0.01f);
}

TEST_F(RigidbodyTest, PlacingTheObjectMovesTheBody) {
    Ground();
    GameObject& box = BodyBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    Steps(10);
    box.GetTransform().SetPosition({20, 0.5f, 5});
    // Further steps prove that the simulation goes on from the new place and does not write the
    // old one back to the transform.
    Steps(10);
    EXPECT_NEAR(box.GetTransform().Position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(box.GetTransform().Position().z, 5.0f, 1e-3f);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, ChildCollidersShapeTheParentsBody) {
    Ground();
    // A dumbbell: two child boxes under one body; it rests on both, at their height.
    GameObject& root = World.CreateGameObject("Dumbbell");
    // The root has no collider of its own; it comes to rest at 0.5, half the height of the end
    // boxes.
    root.GetTransform().LocalPosition = {0, 3, 0};
    for (float x : {-2.0f, 2.0f}) {
        GameObject& end = World.CreateGameObject("End", &root.GetTransform());
        end.GetTransform().LocalPosition = {x, 0, 0};
        end.AddComponent<engine::BoxCollider>(Vector3{1, 1, 1});
    }
    root.AddComponent<Rigidbody>(10.0f);
    Steps(150);
    EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.02f);
    // w is the cosine of half the rotation angle, so a value near 1 means the dumbbell landed
    // level.
    EXPECT_NEAR(root.GetTransform().Rotation().w, 1.0f, 1e-3f);
    EXPECT_EQ(root.GetComponentInChildren<engine::BoxCollider>()->AttachedRigidbody(),
              root.GetComponent<Rigidbody>());
}

TEST_F(RigidbodyTest, DisabledBodyLeavesItsCollidersStatic) {
    GameObject& box = BodyBox("Box", {0, 5, 0}, {1, 1, 1});
    box.GetComponent<Rigidbody>()->SetEnabled(false);
    Steps(50);
    // An enabled body would have dropped about 5 m in this second.
    EXPECT_NEAR(box.GetTransform().Position().y, 5.0f, 1e-5f);
    // The ray from y 10 still finds a collider, so switching off the body has not taken the box
    // out of the physics world.
    EXPECT_TRUE(engine::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f));
}

} // namespace

namespace {

// A box left on the ground long enough to fall asleep.
class SleepingBoxTest : public PhysicsFixture {
protected:
    void SetUp() override { Ground(); }
    // Expects the ground from SetUp and no earlier box in the same place. Each call points Box and
    // Body at the new object; after World.Destroy they must not be used until the next call.
    void PlaceSleepingBox() {
        Box = &BodyBox("Box", {0, 0.5f, 0}, {1, 1, 1});
        Body = Box->GetComponent<Rigidbody>();
        Steps(200); // Bullet puts a body to sleep after two seconds of rest
    }

public: // the cases below reach these from lambdas
    using PhysicsFixture::Ball;
    GameObject* Box = nullptr;
    Rigidbody* Body = nullptr;
};

TEST_F(SleepingBoxTest, ARestingBodySleepsAndStaysPut) {
    PlaceSleepingBox();
    ASSERT_TRUE(Body->IsSleeping());
    Vector3 rest = Box->GetTransform().Position();
    Steps(50);
    EXPECT_TRUE(Body->IsSleeping());
    EXPECT_EQ(Box->GetTransform().Position(), rest);
}

TEST_F(SleepingBoxTest, EachWayOfMovingItWakesIt) {
    struct Case {
        const char* What;
        std::function<void(SleepingBoxTest&)> Wake;
        bool Moves; // besides waking, the body leaves its place
    };
    const Case cases[] = {
        {"hit by a rolling ball",
         [](SleepingBoxTest& t) {
             // The gap between the ball and the box's side is 1.2 m, which takes about 0.15 s at 8
             // m/s, well within the 50 steps watched.
             t.Ball("Ball", {-2, 0.3f, 0}, 0.3f, 5).GetComponent<Rigidbody>()->SetVelocity({8, 0, 0});
         },
         true},
        {"placed by game code",
         [](SleepingBoxTest& t) {
             t.Box->GetTransform().LocalPosition = {3, 0.5f, 0};
         },
         true},
        {"given a velocity",
         [](SleepingBoxTest& t) {
             t.Body->SetVelocity({2, 0, 0});
         },
         true},
        {"pushed by a force",
         [](SleepingBoxTest& t) {
             // One step of 200 N on the 1 kg box adds 4 m/s, ample to slide it past the 0.05 m
             // threshold.
             t.Body->AddForce({200, 0, 0});
         },
         true},
        {"given an impulse",
         [](SleepingBoxTest& t) {
             t.Body->AddImpulse({3, 0, 0});
         },
         true},
        {"left without gravity", [](SleepingBoxTest& t) { t.Body->UseGravity = false; }, false},
        {"woken by hand", [](SleepingBoxTest& t) { t.Body->WakeUp(); }, false},
    };
    for (const Case& c : cases) {
        PlaceSleepingBox();
        ASSERT_TRUE(Body->IsSleeping()) << c.What;
        Vector3 rest = Box->GetTransform().Position();
        c.Wake(*this);
        bool woke = false;
        for (int i = 0; i < 50; ++i) {
            Steps(1);
            // Sampled after each step, so a body that wakes briefly and sleeps again still counts
            // as woken.
            woke |= !Body->IsSleeping();
        }
        EXPECT_TRUE(woke) << c.What;
        if (c.Moves) {
            EXPECT_GT(Vector3::Distance(Box->GetTransform().Position(), rest), 0.05f) << c.What;
        }
        // The next case builds its box at the same spot, so this one has to go first. A ball
        // exists after the first case alone, hence the null check, and the extra step gives the
        // world a frame without them.
        World.Destroy(*Box);
        if (GameObject* ball = World.Find("Ball")) World.Destroy(*ball);
        Steps(1);
    }
}

} // namespace
