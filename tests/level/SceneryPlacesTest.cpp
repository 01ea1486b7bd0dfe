// The seeded trees and rocks of every shipped level stand clear of what the level is played on:
// off the road or the worn track and its verge, out of the parking zone, the gates, the water
// and its banks, the fords, the rock fields and the cargo barriers. Measured here with the
// layout's own geometry, each piece of scenery by the room its crown or bulk takes.

#include "level/SceneryPlaces.h"
#include "level/LevelFile.h"
#include "level/LevelLayout.h"
#include "level/OffroadGround.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

using game::LevelDescription;
using game::LevelLayout;
using game::LevelZone;
using game::SceneryPlaces;

// Metres from the centre of the road or track to its edge, at its widest.
float HalfRoad(const LevelDescription& level) {
    float width = level.RoadWidth;
    for (const game::LevelRoadSample& sample : level.Road.Samples)
        width = std::max(width, sample.Width);
    if (!level.Road.Designed) width = std::max(width, level.Offroad.Ground.Width);
    return width / 2 + (level.Road.Designed ? level.Road.Shoulder : 0);
}

// Metres from a point to the line the truck drives: the designed road's centre line, or the
// worn track an offroad level draws along its route.
float FromDrivenLine(const LevelDescription& level, float x, float z) {
    if (level.Road.Designed) return level.Road.DistanceTo(x, z);
    float best = 1e9f;
    for (const game::LevelMarker& point : game::OffroadGround::TrackLine(level))
        best = std::min(best, std::hypot(point.X - x, point.Z - z));
    return best;
}

// What a piece standing at x, z reaches into; empty when it stands clear.
std::string ReachesInto(const LevelDescription& level, float x, float z) {
    constexpr float reach = SceneryPlaces::Reach;
    std::ostringstream what;
    if (FromDrivenLine(level, x, z) < HalfRoad(level) + reach) what << "the road or track ";
    auto zones = [&](const char* name, const std::vector<LevelZone>& list, float room) {
        for (size_t i = 0; i < list.size(); ++i)
            if (LevelLayout::DistanceToZone(list[i], x, z) < room) what << name << " " << i << " ";
    };
    zones("the parking zone", {level.Parking}, reach);
    std::vector<LevelZone> gates = level.Gates, fords, fields;
    for (LevelZone& gate : gates)
        gate.Width += 2 * SceneryPlaces::GateSide; // its posts and hut beside the road
    for (const auto& ford : level.Offroad.Fords)
        fords.push_back(ford.Zone);
    for (const auto& field : level.Offroad.RockFields)
        fields.push_back(field.Zone);
    zones("gate", gates, reach);
    zones("water", level.Water, SceneryPlaces::WaterBank + reach);
    zones("ford", fords, SceneryPlaces::WaterBank + reach);
    zones("rock field", fields, reach);
    zones("cargo barrier", level.CargoHazards, reach);
    return what.str();
}

TEST(SceneryPlaces, EveryShippedLevelsTreesAndRocksStandClearOfItsRoadZonesAndWater) {
    for (bool offroad : {false, true})
        for (int id = 1; id <= 15; ++id) {
            const std::string name = (offroad ? "offroad" : "hill") + std::to_string(id);
            SCOPED_TRACE(name);
            game::LevelFile::Result file = game::LevelFile::Load(game::LevelFile::PathOf(offroad, id));
            ASSERT_TRUE(file.Level) << file.Error;
            const LevelDescription& level = *file.Level;
            const SceneryPlaces::Places places = SceneryPlaces(level).Scatter();
            auto check = [&](const char* kind, const std::vector<engine::Vector3>& list) {
                for (size_t i = 0; i < list.size(); ++i) {
                    std::string into = ReachesInto(level, list[i].x, list[i].z);
                    EXPECT_EQ(into, "")
                        << kind << " " << i << " at (" << list[i].x << ", " << list[i].z << ")";
                    EXPECT_NEAR(list[i].y, level.HeightAt(list[i].x, list[i].z), 1e-3f) << "on the ground";
                }
            };
            check("tree", places.Trees);
            check("rock", places.Rocks);
            // Keeping clear thins the scatter; it must not strip a level bare.
            EXPECT_GE(places.Trees.size() * 4, static_cast<size_t>(level.Trees)) << "trees left";
        }
}

// A pond, a rock field and a gate on open ground beside a straight route: the places next to
// each are refused and the open ground between them is not.
TEST(SceneryPlaces, RefusesPlacesAtEachPieceAndKeepsTheOpenGround) {
    LevelDescription level;
    level.Route = {{0, -100}, {0, 100}};
    level.Truck = {0, -100};
    level.Trailer = {0, -112};
    level.OnFoot = {20, -100};
    level.Parking = {{0, 96}, 10, 16};
    level.Gates = {{{0, 0}, 20, 16}};
    level.Water = {{{40, -40}, 16, 12}};
    level.Offroad.RockFields.push_back({{{-40, 40}, 20, 10}});
    const SceneryPlaces places(level);
    struct Case {
        float x, z;
        bool clear;
        const char* where;
    };
    const Case cases[] = {
        {40, -40, false, "in the pond"},           {50, -40, false, "on its bank"},
        {60, -40, true, "beyond the bank"},        {-40, 40, false, "in the rock field"},
        {-40, 47, false, "at the field's edge"},   {-16, 0, false, "at the gate's hut"},
        {-25, 0, true, "past the gate"},           {5, 50, false, "on the road"},
        {13, 50, false, "on the road's verge"},    {14, 50, true, "beyond the verge"},
        {20, -100, false, "on the on-foot start"}, {-30, -60, true, "open ground"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(places.IsClear(c.x, c.z), c.clear) << c.where << " (" << c.x << ", " << c.z << ")";
}

} // namespace
