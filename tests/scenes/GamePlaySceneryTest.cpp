// The level's roadside: guard rails where the ground drops beside the road and a turn sign on
// the outside of a tight corner, a truck's stop before it.

#include "scenes/GamePlaySceneParts.h"

#include "level/LevelDescription.h"

#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

using engine::Vector3;

namespace {

// Flat ground, a designed road north along x = 0 that turns east at z = 40, and a deep hollow
// east of the road's straight stretch around z = -50: the road crosses it on a bank.
game::LevelDescription Corner() {
    game::LevelDescription data;
    data.Terrain.Relief = 0;
    data.Terrain.Bumps = {{14, -50, -12, 14}};
    data.RoadWidth = 8;
    data.Route = {{0, -100}, {0, 40}, {80, 40}};
    data.Parking.At = {80, 40};
    data.Truck = {0, -100};
    data.Trailer = {0, -109};
    data.Road.Designed = true;
    data.BuildRoad();
    data.BuildHeights();
    return data;
}

std::vector<Vector3> RoadsidePoints(const game::LevelDescription& data, bool offroad) {
    engine::World world;
    engine::GameObject& level = world.CreateGameObject("Level");
    scenes::gameplay::Roadside(world, data, level, offroad);
    engine::Transform* roadside = level.GetTransform().Find("Roadside");
    std::vector<Vector3> points;
    if (!roadside) return points;
    for (const engine::Vertex& v :
         roadside->GetGameObject().GetComponent<engine::MeshRenderer>()->MeshData->Vertices)
        points.push_back(v.Position);
    return points;
}

TEST(GamePlayScenery, RailsGuardTheDropAndASignStandsOnTheOutsideBeforeTheCorner) {
    game::LevelDescription data = Corner();
    int railEast = 0, railWest = 0, railElsewhere = 0, sign = 0, signElsewhere = 0;
    for (Vector3 p : RoadsidePoints(data, false)) {
        const float above = p.y - data.HeightAt(p.x, p.z);
        if (above > 1.5f) { // only a sign stands this tall
            (p.x < -4 && p.x > -8 && p.z > -40 && p.z < 12 ? sign : signElsewhere)++;
        } else if (p.z > -75 && p.z < -25 && p.x > 4 && p.x < 7) {
            ++railEast;
        } else if (p.x < -4 && p.x > -7 && p.z < -20) {
            ++railWest;
        } else if (above > 0.05f) {
            ++railElsewhere;
        }
    }
    EXPECT_GT(railEast, 0) << "the hollow's side has a rail";
    EXPECT_EQ(railWest, 0) << "the flat side has none";
    EXPECT_GT(sign, 0) << "a sign on the outside of the bend, before it";
    EXPECT_EQ(signElsewhere, 0);
    EXPECT_EQ(railElsewhere, 0);
}

TEST(GamePlayScenery, OffroadTracksGetTheSignButNoRails) {
    game::LevelDescription data = Corner();
    for (Vector3 p : RoadsidePoints(data, true))
        EXPECT_GT(p.y - data.HeightAt(p.x, p.z), -0.5f);
    int tall = 0, low = 0;
    for (Vector3 p : RoadsidePoints(data, true))
        (p.y - data.HeightAt(p.x, p.z) > 1.5f ? tall : low)++;
    EXPECT_GT(tall, 0);
    EXPECT_GT(low, 0); // the sign's post
    for (Vector3 p : RoadsidePoints(data, true))
        EXPECT_LT(p.x, 0) << "nothing on the hollow's side";
}

} // namespace
