/*
 * Drives a character over a small static scene in 0.02 s steps and checks where it ends up. A
 * walker component hands its speed to the controller in the fixed update, and the tests change
 * that speed between runs of steps. Expected positions come from speed times simulated time, cut
 * short where a wall stands. The ground's top is at y 0, so a character standing on it has its
 * origin at y 0.
 */
#include "PhysicsFixture.h"

#include "platform/physics/CharacterController.h"

using engine::CharacterController;
using engine::GameObject;
using engine::Vector3;
using testsupport::EventSpy;
using testsupport::PhysicsFixture;

namespace {

// Walks the character every fixed step, as an on-foot controller does.
class Walker : public engine::Component {
public:
    Vector3 Speed;
    bool Grounded = false;

protected:
    void FixedUpdate() override {
        // The controller is looked up on the same object, so Character() has to add it before the
        // first step runs.
        Grounded = GetGameObject().GetComponent<CharacterController>()->SimpleMove(Speed);
    }
};

class CharacterControllerTest : public PhysicsFixture {
protected:
    GameObject& Character(Vector3 position) {
        GameObject& object = World.CreateGameObject("Player");
        object.GetTransform().LocalPosition = position;
        object.AddComponent<CharacterController>();
        return object;
    }
};

TEST_F(CharacterControllerTest, FallsToTheGroundAndWalks) {
    Ground();
    GameObject& player = Character({0, 2, 0});
    auto& walker = player.AddComponent<Walker>();
    Steps(60);
    EXPECT_TRUE(walker.Grounded);
    EXPECT_NEAR(player.GetTransform().Position().y, 0.0f, 0.05f);
    walker.Speed = {0, 0, 2};
    // 50 steps are 1 s, so 2 m/s carries the character 2 m along z.
    Steps(50);
    EXPECT_NEAR(player.GetTransform().Position().z, 2.0f, 0.05f);
    EXPECT_NEAR(player.GetTransform().Position().y, 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, WallBlocksAndLowStepIsClimbed) {
    Ground();
    StaticBox("Wall", {0, 1.5f, 3}, {6, 3, 1});
    StaticBox("Kerb", {1.5f, 0.1f, 0}, {1, 0.2f, 6});
    GameObject& player = Character({0, 0.05f, 0});
    auto& walker = player.AddComponent<Walker>();
    walker.Speed = {0, 0, 3};
    Steps(100);
    // Unblocked it would walk 6 m. The wall's near face is at 3 - 0.5 = 2.5, and the character's
    // centre stops 0.35 short of it.
    EXPECT_NEAR(player.GetTransform().Position().z, 3.0f - 0.5f - 0.35f, 0.05f);
    walker.Speed = {3, 0, 0};
    Steps(50);
    EXPECT_NEAR(player.GetTransform().Position().x, 3.0f, 0.05f); // over the kerb and down again
    EXPECT_NEAR(player.GetTransform().Position().y, 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, WalkingIntoATriggerReportsEnterAndExit) {
    Ground();
    GameObject& truck = StaticBox("Truck", {0, 1, 5}, {3, 2, 3}, true);
    truck.Tag = "Player";
    GameObject& player = Character({0, 0.05f, 0});
    auto& spy = player.AddComponent<EventSpy>();
    auto& walker = player.AddComponent<Walker>();
    walker.Speed = {0, 0, 3};
    // 200 steps at 3 m/s cover 12 m, well past the truck's zone from z 3.5 to 6.5.
    Steps(200);
    EXPECT_EQ(spy.Count("Enter:Truck"), 1);
    EXPECT_EQ(spy.Count("Exit:Truck"), 1);
}

} // namespace
