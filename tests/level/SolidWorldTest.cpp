// A world a truck cannot drive through: solid scenery (guard rails, trees, rocks, the gate's hut,
// the turn and parking signs), a fence round every level's ground that holds a truck or a fall
// that fails the level, and a truck left on its side that fails it after a few seconds.

#include "LevelFixture.h"

#include "level/LevelFile.h"
#include "level/SceneryPlaces.h"
#include "platform/physics/MeshCollider.h"
#include "scenes/GamePlaySceneParts.h"

#include <cmath>

namespace {

using testsupport::LevelChoice;

class SolidWorldTest : public testsupport::LevelFixture {
protected:
    engine::Rigidbody& Body() { return *Truck().GetGameObject().GetComponent<engine::Rigidbody>(); }
    // Faces the truck along a flat direction and sends it that way at a speed (m/s), held for a
    // while as a driver with the pedal down would; then lets it go for the rest of seconds.
    void DriveInto(engine::Vector3 direction, float speed, float seconds) {
        direction = engine::Vector3{direction.x, 0, direction.z}.Normalized();
        Truck().GetTransform().SetRotation(
            engine::Quaternion::Euler(0, std::atan2(direction.x, direction.z) * 57.2957795f, 0));
        const int steps = static_cast<int>(seconds / FrameSeconds);
        for (int i = 0; i < steps && !Manager().IsGameEnded; ++i) {
            // The pedal pushes on while the truck is not held: at most the speed it came with.
            engine::Vector3 v = Body().Velocity();
            if (i < 50 && engine::Vector3::Dot(v, direction) < speed) Body().SetVelocity(direction * speed);
            Steps(1);
        }
    }
    // The nearest point of the level's driving line to p, on the ground plane.
    engine::Vector3 RoadNear(engine::Vector3 p) {
        engine::Vector3 best = Level().Route.front();
        for (size_t k = 1; k < Level().Route.size(); ++k) {
            engine::Vector3 a = Level().Route[k - 1], b = Level().Route[k];
            engine::Vector3 d{b.x - a.x, 0, b.z - a.z};
            float t = std::clamp(
                ((p.x - a.x) * d.x + (p.z - a.z) * d.z) / std::max(d.x * d.x + d.z * d.z, 1e-6f), 0.f, 1.f);
            engine::Vector3 q = a + (b - a) * t;
            if (std::hypot(q.x - p.x, q.z - p.z) < std::hypot(best.x - p.x, best.z - p.z)) best = q;
        }
        return best;
    }
};

TEST_F(SolidWorldTest, ATruckAtThirtyIntoAGuardRailStaysOnTheRoadSide) {
    // Hill 1's road climbs past drops with rails beside them.
    Play({});
    IntoTheTruck();
    engine::GameObject* rails = Game->FindAny("GuardRailWalls");
    ASSERT_NE(rails, nullptr) << "hill 1 has guard rails";
    const std::vector<engine::Vertex>& wall =
        rails->GetComponent<engine::MeshCollider>()->SharedMesh->Vertices;
    ASSERT_FALSE(wall.empty());
    for (size_t pick : {wall.size() / 4, wall.size() / 2, 3 * wall.size() / 4}) {
        SCOPED_TRACE("rail vertex " + std::to_string(pick));
        const engine::Vector3 rail = wall[pick].Position;
        const engine::Vector3 road = RoadNear(rail);
        engine::Vector3 out{rail.x - road.x, 0, rail.z - road.z};
        const float railFrom = out.Length();
        out = out.Normalized();
        Game->World().Time.TimeScale = 1;
        Teleport(road - out * 2.0f);
        DriveInto(out, 30 / 3.6f, 3);
        const engine::Vector3 at = Truck().GetTransform().Position();
        const engine::Vector3 nose = at + Truck().GetTransform().Forward() * 3.5f;
        EXPECT_LT(engine::Vector3::Dot(at - road, out), railFrom) << "the truck is past the rail";
        EXPECT_LT(engine::Vector3::Dot(nose - road, out), railFrom + 0.5f) << "its nose is through the rail";
        EXPECT_GT(at.y, road.y - 1.5f) << "it went down the drop";
        EXPECT_FALSE(Manager().IsGameEnded);
    }
}

TEST_F(SolidWorldTest, TreesRocksTheGatesHutAndTheSignsAreSolidWhereTheyStand) {
    // The last hill level: hairpins with their signs, gates with their huts.
    Play({.Level = 15});
    game::LevelFile::Result file = game::LevelFile::Load(game::LevelFile::PathOf(false, 15));
    ASSERT_TRUE(file.Level) << file.Error;
    const game::SceneryPlaces::Places places = game::SceneryPlaces(*file.Level).Scatter();
    ASSERT_FALSE(places.Trees.empty());
    ASSERT_FALSE(places.Rocks.empty());
    const std::vector<scenes::gameplay::SignPlace> signs = scenes::gameplay::TurnSignPlaces(*file.Level);
    ASSERT_FALSE(signs.empty());
    struct Case {
        const char* Solid;
        engine::Vector3 At;
    } cases[] = {
        {"TreeTrunks", places.Trees.front()},
        {"TreeTrunks", places.Trees.back()},
        {"RockBodies", places.Rocks.front()},
        {"GateHouseWalls", Game->Find("GateHouseWalls")->GetTransform().Position()},
        {"TurnSignPosts", signs.front().At},
        {"TurnSignPosts", signs.back().At},
        {"ParkingSignPost", Game->Find("ParkingSignPost")->GetTransform().Position()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Solid);
        // A ray down onto the place meets the solid before the ground.
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(c.At + engine::Vector3{0, 12, 0}, {0, -1, 0}, 20, hit,
                                             engine::PhysicsLayers::DefaultRaycastLayers,
                                             engine::TriggerQuery::Ignore));
        ASSERT_NE(hit.HitObject, nullptr);
        EXPECT_EQ(hit.HitObject->Name, c.Solid);
    }
}

// Every level: the truck driven at its nearest border at 30 km/h is held by the fence, or, were
// it to go over, fails the level with the fall's reason within 5 s.
TEST_F(SolidWorldTest, NoLevelLetsATruckDriveOffItsGround) {
    for (bool offroad : {false, true})
        for (int level = 1; level <= 15; ++level) {
            SCOPED_TRACE((offroad ? "offroad" : "hill") + std::to_string(level));
            Play({.Offroad = offroad, .Level = level});
            IntoTheTruck();
            game::LevelFile::Result file = game::LevelFile::Load(game::LevelFile::PathOf(offroad, level));
            ASSERT_TRUE(file.Level) << file.Error;
            const float half = file.Level->Terrain.Size / 2;
            engine::Vector3 start = Truck().GetTransform().Position();
            // The border nearest the start, and a place 15 m short of it.
            engine::Vector3 out = std::abs(start.x) > std::abs(start.z)
                                      ? engine::Vector3{start.x > 0 ? 1.0f : -1.0f, 0, 0}
                                      : engine::Vector3{0, 0, start.z > 0 ? 1.0f : -1.0f};
            engine::Vector3 near = start + out * (half - 15 - engine::Vector3::Dot(start, out));
            Teleport(near);
            DriveInto(out, 30 / 3.6f, 5);
            const engine::Vector3 at = Truck().GetTransform().Position();
            if (Manager().IsGameEnded) {
                ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("LevelFailPanel"); }, 3));
                EXPECT_EQ(Game->TextOf("LevelFailReasonText"), game::GamePlay::FallReason);
            } else {
                EXPECT_LT(engine::Vector3::Dot(at, out), half) << "past the border, still driving";
                EXPECT_GT(at.y, Level().FallFloor);
            }
        }
}

TEST_F(SolidWorldTest, FallingBelowTheGroundFailsTheLevelWithItsReason) {
    Play({});
    IntoTheTruck();
    LoadCargo();
    Truck().GetTransform().SetPosition({0, Level().FallFloor - 1, 0});
    Steps(2);
    EXPECT_TRUE(Manager().IsGameEnded);
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("LevelFailPanel"); }, 3));
    EXPECT_EQ(Game->TextOf("LevelFailReasonText"), "The truck fell off the edge");
}

TEST_F(SolidWorldTest, ATruckOnItsRoofForThreeSecondsFailsTheLevel) {
    Play({});
    IntoTheTruck();
    LoadCargo();
    engine::Transform& truck = Truck().GetTransform();
    auto onItsRoof = [&] {
        truck.SetRotation(engine::Quaternion::Euler(0, 30, 180));
        Teleport(truck.Position(), 1.5f);
    };
    onItsRoof();
    Steps(100); // two seconds, then back on its wheels: the count starts over
    EXPECT_FALSE(Manager().IsGameEnded);
    truck.SetRotation(engine::Quaternion::Euler(0, 30, 0));
    Teleport(truck.Position(), 0.3f);
    Steps(10);
    EXPECT_EQ(Truck().TippedFor, 0);
    onItsRoof();
    Steps(140);
    EXPECT_FALSE(Manager().IsGameEnded) << "2.8 s";
    Steps(15);
    EXPECT_TRUE(Manager().IsGameEnded) << "past 3 s";
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("LevelFailPanel"); }, 3));
    EXPECT_EQ(Game->TextOf("LevelFailReasonText"), "The truck tipped over");
}

} // namespace
