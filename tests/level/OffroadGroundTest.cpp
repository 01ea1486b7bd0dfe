// The offroad ground in a level: mud slows what drives through it, a ford splashes the truck's
// tyres and slows it without failing the level, rocks beside the track are solid.

#include "LevelFixture.h"

#include "level/SoftGround.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace {

class OffroadGroundTest : public testsupport::LevelFixture {
protected:
    engine::Transform& Place(const char* name) {
        engine::GameObject* object = Game->FindAny(name);
        EXPECT_NE(object, nullptr) << name;
        return object->GetTransform();
    }
    // A free box gliding along a zone's length at 4 m/s, a metre and a half over the ground (a
    // soft zone's object stands a metre under it); its speed after one second.
    float SpeedAfterGliding(engine::Vector3 from, engine::Vector3 along) {
        engine::GameObject& box = Game->World().CreateGameObject("Glider");
        auto& body = box.AddComponent<engine::Rigidbody>(500.0f);
        body.UseGravity = false;
        box.AddComponent<engine::BoxCollider>(engine::Vector3{1, 1, 1});
        box.GetTransform().SetPosition(from + engine::Vector3{0, 2.5f, 0} - along * 2.0f);
        body.SetVelocity(along * 4.0f);
        Steps(50);
        return body.Velocity().Length();
    }
};

TEST_F(OffroadGroundTest, MudSlowsABodyByItsDragAndPlainGroundDoesNot) {
    Play({.Offroad = true, .Level = 3});
    engine::Transform& mud = Place("Mud0");
    const float drag = mud.GetGameObject().GetComponent<game::SoftGround>()->Drag;
    ASSERT_GT(drag, 0.2f);
    // A drag of d a second: 4 m/s become 4 e^-d after a second inside.
    EXPECT_NEAR(SpeedAfterGliding(mud.Position(), mud.Forward()), 4.0f * std::exp(-drag), 0.15f);
    engine::Vector3 open = Place("LevelEnd").Position() + engine::Vector3{0, 4, 0};
    EXPECT_NEAR(SpeedAfterGliding(open, {1, 0, 0}), 4.0f, 0.05f);
}

TEST_F(OffroadGroundTest, AFordSplashesTheTyresAndSlowsButDoesNotFailTheLevel) {
    Play({.Offroad = true, .Level = 2});
    IntoTheTruck();
    LoadCargo();
    engine::Transform& ford = Place("Ford0");
    EXPECT_GT(ford.GetGameObject().GetComponent<game::SoftGround>()->Drag, 0) << "slows like mud";
    Teleport(ford.Position() + engine::Vector3{0, 0.6f, 0});
    Truck().GetTransform().SetRotation(ford.Rotation());
    Steps(5);
    int splashing = 0;
    for (engine::Transform* t : Truck().GetTransform().GetChildren())
        if (engine::Transform* splash = t->FindDeep("TireWater"))
            splashing += splash->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_GT(splashing, 0) << "the tyres in the ford splash";
    EXPECT_FALSE(Manager().IsGameEnded) << "a ford is not the water that fails the level";
    EXPECT_GT(TimeScale(), 0);
}

TEST_F(OffroadGroundTest, RocksBesideTheTrackAreSolid) {
    Play({.Offroad = true, .Level = 3});
    engine::GameObject& rocks = *Game->FindAny("RockFieldRocks");
    const auto* renderer = rocks.GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer && !renderer->MeshData->Vertices.empty());
    // Straight down onto the top of the highest boulder.
    engine::Vector3 top = renderer->MeshData->Vertices.front().Position;
    for (const engine::Vertex& v : renderer->MeshData->Vertices)
        if (v.Position.y > top.y) top = v.Position;
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(top + engine::Vector3{0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.HitObject, &rocks);
    EXPECT_NEAR(hit.Point.y, top.y, 0.2f);
}

} // namespace
