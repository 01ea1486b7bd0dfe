#include "PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;
using testsupport::EventSpy;
using testsupport::PhysicsFixture;

namespace {

using TriggerTest = PhysicsFixture;

// A body moving at constant speed through a trigger: the steps inside are known exactly.
struct Crossing {
    const char* Name;
    float Speed;     // m/s along x
    int StepsInside; // from the step the leading face enters to the step the trailing face leaves
};

class TriggerCrossing : public PhysicsFixture, public ::testing::WithParamInterface<Crossing> {};

TEST_P(TriggerCrossing, EnterStayAndExitCountOncePerStep) {
    const Crossing& c = GetParam();
    GameObject& zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& zoneSpy = zone.AddComponent<EventSpy>();
    GameObject& box = BodyBox("Box", {-3.0f, 0, 0}, {1, 1, 1});
    auto& boxSpy = box.AddComponent<EventSpy>();
    auto& body = *box.GetComponent<Rigidbody>();
    body.UseGravity = false;
    body.SetVelocity({c.Speed, 0, 0});
    Steps(static_cast<int>(8.0f / c.Speed / Step));

    for (EventSpy* spy : {&zoneSpy, &boxSpy}) {
        std::string other = spy == &zoneSpy ? "Box" : "Zone";
        EXPECT_EQ(spy->Count("Enter:" + other), 1);
        EXPECT_EQ(spy->Count("Exit:" + other), 1);
        EXPECT_NEAR(spy->Count("Stay:" + other), c.StepsInside, 1);
        EXPECT_EQ(spy->Events.front(), "Enter:" + other);
        EXPECT_EQ(spy->Events.back(), "Exit:" + other);
    }
}

// The box overlaps the zone over 3 m of travel (1 m box, 2 m zone).
INSTANTIATE_TEST_SUITE_P(Speeds, TriggerCrossing,
                         ::testing::Values(Crossing{"Walk", 2.0f, 75}, Crossing{"Drive", 10.0f, 15}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TriggerTest, EachColliderOfABodyCountsSeparatelyOnTheBodysObject) {
    StaticBox("Parking", {0, 0, 0}, {10, 2, 10}, true).Tag = "Parking";
    GameObject& truck = World.CreateGameObject("Truck");
    for (float z : {-1.0f, 1.0f}) {
        GameObject& part = World.CreateGameObject("Part", &truck.GetTransform());
        part.GetTransform().LocalPosition = {0, 0, z};
        part.AddComponent<engine::BoxCollider>(Vector3{1, 1, 1});
    }
    truck.AddComponent<Rigidbody>(100.0f).UseGravity = false;
    auto& spy = truck.AddComponent<EventSpy>();
    Steps(10);
    EXPECT_EQ(spy.Count("Enter:Parking"), 2);
    EXPECT_EQ(spy.Count("Stay:Parking"), 20);
    EXPECT_EQ(spy.Count("Exit:Parking"), 0);
}

// A probe sitting low in a zone is lifted by its transform to just above the zone, or far
// above, or carried out sideways: it leaves in the next step whichever way it goes. Bullet's
// kept contact point of a trigger survives a lift along its normal (deeper side out).
struct Lift {
    const char* Name;
    bool Sphere;
    Vector3 To;
};

class TriggerLeaving : public PhysicsFixture, public ::testing::WithParamInterface<Lift> {};

TEST_P(TriggerLeaving, APlacedProbeLeavesInTheNextStep) {
    const Lift& lift = GetParam();
    StaticBox("Water", {0, 0, 0}, {10, 3, 10}, true); // 1.5 m above and below its centre
    GameObject& probe = World.CreateGameObject("Probe");
    probe.GetTransform().LocalPosition = {0, -1.0f, 0}; // nearer the bottom than the top
    if (lift.Sphere)
        probe.AddComponent<engine::SphereCollider>(0.4f).IsTrigger = true;
    else
        probe.AddComponent<engine::BoxCollider>(Vector3{0.8f, 0.8f, 0.8f}).IsTrigger = true;
    probe.AddComponent<Rigidbody>().UseGravity = false;
    auto& spy = probe.AddComponent<EventSpy>();
    Steps(3);
    ASSERT_EQ(spy.Count("Enter:Water"), 1);
    probe.GetTransform().SetPosition(lift.To);
    Steps(1);
    EXPECT_EQ(spy.Events.back(), "Exit:Water");
    Steps(50);
    EXPECT_EQ(spy.Count("Exit:Water"), 1);
    EXPECT_EQ(spy.Count("Enter:Water"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeaving,
                         ::testing::Values(Lift{"SphereJustAbove", true, {0, 1.95f, 0}},
                                           Lift{"SphereFarAbove", true, {0, 40, 0}},
                                           Lift{"SphereSideways", true, {30, -1.0f, 0}},
                                           Lift{"BoxJustAbove", false, {0, 1.95f, 0}},
                                           Lift{"BoxFarAbove", false, {0, 40, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TriggerTest, TriggersDoNotPushAndWheelFreeBodiesFallThrough) {
    StaticBox("Zone", {0, 0, 0}, {4, 1, 4}, true);
    GameObject& ball = Ball("Ball", {0, 3, 0}, 0.25f);
    Steps(60);
    EXPECT_LT(ball.GetTransform().Position().y, -2.0f);
}

TEST_F(TriggerTest, DisablingTheTriggerEndsItsEventsWithoutAnExit) {
    GameObject& zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& box = BodyBox("Box", {0, 0, 0}, {1, 1, 1});
    box.GetComponent<Rigidbody>()->UseGravity = false;
    auto& spy = box.AddComponent<EventSpy>();
    Steps(3);
    zone.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    Steps(3);
    EXPECT_EQ(spy.Events, (std::vector<std::string>{"Enter:Zone", "Stay:Zone", "Stay:Zone", "Stay:Zone"}));
    zone.GetComponent<engine::BoxCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(spy.Count("Enter:Zone"), 2);
}

TEST_F(TriggerTest, HandlersMayDeactivateWhatTheyTouch) {
    // A handler that switches both objects off mid-dispatch must not break the step.
    struct Switcher : engine::Component {
        void OnTriggerEnter(GameObject& other) override {
            other.SetActive(false);
            GetGameObject().SetActive(false);
        }
    };
    GameObject& zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone.AddComponent<Switcher>();
    GameObject& box = BodyBox("Box", {0, 0, 0}, {1, 1, 1});
    Steps(5);
    EXPECT_FALSE(zone.ActiveSelf());
    EXPECT_FALSE(box.ActiveSelf());
}

TEST_F(TriggerTest, CollisionEnterReportsTheOtherObjectOnce) {
    GameObject& wall = StaticBox("Wall", {0, 1, 0}, {1, 2, 4});
    wall.Tag = "LevelFail";
    auto& wallSpy = wall.AddComponent<EventSpy>();
    Ground();
    GameObject& cargo = BodyBox("Cargo", {-3, 0.5f, 0}, {1, 1, 1});
    cargo.Tag = "Cargo";
    cargo.GetComponent<Rigidbody>()->SetVelocity({9, 0, 0}); // slides 5 m on dry ground
    Steps(100);
    EXPECT_EQ(wallSpy.Count("Hit:Cargo"), 1);
    EXPECT_EQ(wallSpy.Count("Hit:Ground"), 0); // static things never touch each other
}

} // namespace
