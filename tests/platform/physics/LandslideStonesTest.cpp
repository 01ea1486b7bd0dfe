// A landslide's stones are rigid bodies waiting under an inactive object: they cost nothing
// until it is activated, then fall as bodies do and come to rest on the ground.

#include "PhysicsFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class LandslideStonesTest : public testsupport::PhysicsFixture {
protected:
    std::vector<GameObject*> Stones;

    GameObject& Build(int count, float height) {
        Ground();
        GameObject& things = World.CreateGameObject("LandSlidingThings");
        GameObject& stones = World.CreateGameObject("Stones", &things.GetTransform());
        stones.SetActive(false);
        for (int i = 0; i < count; ++i) {
            GameObject& stone = World.CreateGameObject("Stone", &stones.GetTransform());
            stone.GetTransform().LocalPosition = {static_cast<float>(i % 4) * 1.5f, height,
                                                  static_cast<float>(i / 4) * 1.5f};
            stone.AddComponent<engine::SphereCollider>(0.4f);
            stone.AddComponent<engine::Rigidbody>(60.0f);
            Stones.push_back(&stone);
        }
        return stones;
    }
};

TEST_F(LandslideStonesTest, StonesWaitUntilActivatedThenFallFreelyAndSettle) {
    GameObject& stones = Build(12, 8);
    Steps(50);
    for (GameObject* stone : Stones)
        ASSERT_FLOAT_EQ(stone->GetTransform().Position().y, 8);
    stones.SetActive(true);
    Steps(25); // 0.5 s of free fall: g t^2 / 2 = 1.23 m
    for (GameObject* stone : Stones)
        EXPECT_NEAR(8 - stone->GetTransform().Position().y, 1.23f, 0.1f);
    Steps(300);
    for (GameObject* stone : Stones) {
        EXPECT_NEAR(stone->GetTransform().Position().y, 0.4f, 0.05f) << "resting on the ground";
        EXPECT_LT(stone->GetComponent<engine::Rigidbody>()->Velocity().Length(), 0.2f);
    }
}

} // namespace
