// Every shipped level hangs together as a player meets it: it loads without a warning, its route
// starts at the truck and ends in its parking zone, its gates stand across the route facing the
// way the truck comes, and its hazards lie on or beside the route, never the water on it.

#include "WarningCapture.h"

#include "level/LevelFile.h"
#include "level/LevelLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using game::LevelLayout;

// Loads the level files of both sets and measures their pieces against the route with LevelLayout,
// then checks LevelLayout's own measures on a small route worked out by hand. The level checks
// take most of their limits from LevelLayout, so a change to its measures or margins shifts what
// they accept. The hand-made route is what pins the measures themselves down.
struct LevelName {
    bool Offroad;
    int Id;
};

class ShippedLevel : public ::testing::TestWithParam<LevelName> {};

TEST_P(ShippedLevel, LoadsQuietlyAndItsPiecesLieAlongItsRoute) {
    const LevelName name = GetParam();
    // Has to exist before the load, or warnings raised while reading the file would be missed.
    testsupport::WarningCapture warnings;
    game::LevelFile::Result file = game::LevelFile::Load(game::LevelFile::PathOf(name.Offroad, name.Id));
    // An assertion, not an expectation, because the level is dereferenced just below.
    ASSERT_TRUE(file.Level) << file.Error;
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.Warnings.empty()) << warnings.Warnings.front();
    const game::LevelDescription& level = *file.Level;
    const LevelLayout layout(level);

    // Two points make the shortest route with a direction; stopping here also protects the front()
    // and back() calls below.
    ASSERT_GE(level.Route.size(), 2u);
    EXPECT_LE(std::hypot(level.Route.front().X - level.Truck.X, level.Route.front().Z - level.Truck.Z), 2.0f)
        << "the route starts at the truck";
    EXPECT_TRUE(LevelLayout::Inside(level.Parking, level.Route.back().X, level.Route.back().Z))
        << "the route ends in the parking zone";
    for (const game::LevelZone& gate : level.Gates) {
        EXPECT_LE(layout.DistanceTo(gate.At.X, gate.At.Z), layout.OnRoute()) << "a gate across the route";
        // Turn is signed, so the absolute value accepts a gate skewed to either side within the
        // limit.
        EXPECT_LE(std::fabs(LevelLayout::Turn(layout.HeadingNear(gate.At.X, gate.At.Z), gate.At.Heading)),
                  LevelLayout::GateTurnLimit)
            << "a gate facing the way the truck comes";
    }
    for (const game::LevelLandslide& slide : level.Landslides) {
        // Zero means that the trigger zone itself reaches the route, not merely that it lies close
        // by.
        EXPECT_EQ(layout.DistanceTo(slide.Trigger), 0) << "a landslide the truck drives into";
        EXPECT_LE(layout.DistanceTo(slide.Stones.X, slide.Stones.Z), layout.Beside())
            << "stones above the road";
    }
    for (const game::LevelZone& hazard : level.CargoHazards)
        EXPECT_LE(layout.DistanceTo(hazard), layout.Beside()) << "a cargo hazard beside the road";
    // The one lower bound among these distances: it is measured to the zone's nearest part, so a
    // wide pool counts from its edge and not from its centre.
    for (const game::LevelZone& water : level.Water)
        EXPECT_GE(layout.DistanceTo(water), LevelLayout::OnRouteMargin) << "water off the route";
}

// Builds 30 cases, hill levels 1 to 15 and then the offroad ones.
INSTANTIATE_TEST_SUITE_P(All, ShippedLevel, ::testing::ValuesIn([] {
                             std::vector<LevelName> names;
                             for (bool offroad : {false, true})
                                 for (int id = 1; id <= 15; ++id)
                                     names.push_back({offroad, id});
                             return names;
                         }()),
                         [](const ::testing::TestParamInfo<LevelName>& name) {
                             // gtest needs unique test names, and the set's name in front keeps
                             // Hill3 and Offroad3 apart.
                             return (name.param.Offroad ? "Offroad" : "Hill") + std::to_string(name.param.Id);
                         });

// The layout's measures on a route along +z from (0, 0) to (0, 100), then along +x to (100, 100).
TEST(LevelLayout, MeasuresDistancesAndHeadingsAgainstTheRoute) {
    game::LevelDescription level;
    level.Route = {{0, 0}, {0, 100}, {100, 100}};
    const LevelLayout layout(level);
    EXPECT_FLOAT_EQ(layout.DistanceTo(5, 50), 5);
    // The second leg runs along z = 100, so z = 97 is 3 away, while the first leg is 50 away.
    EXPECT_FLOAT_EQ(layout.DistanceTo(50, 97), 3);
    EXPECT_FLOAT_EQ(layout.HeadingNear(1, 50), 0);
    EXPECT_FLOAT_EQ(layout.HeadingNear(50, 101), 90);
    EXPECT_FLOAT_EQ(layout.HeadingNear(-1, 101), 45) << "halfway round the corner";
    // A zone is centre x, z and heading, then width and length. Turned by 90, the second has its
    // length of 10 along x, so its edge is at 20 - 5 = 15; the third keeps its width of 4 there,
    // giving 30 - 2 = 28.
    game::LevelZone across{{0, 50, 0}, 8, 8}, aside{{20, 50, 90}, 4, 10}, turned{{30, 50, 0}, 4, 10};
    EXPECT_EQ(layout.DistanceTo(across), 0);
    EXPECT_NEAR(layout.DistanceTo(aside), 15, 0.01f) << "turned: its length lies across x";
    EXPECT_NEAR(layout.DistanceTo(turned), 28, 0.01f);
    // The short way round across 180 is taken, giving 20 and not -340; the sign tells the
    // direction.
    EXPECT_FLOAT_EQ(LevelLayout::Turn(170, -170), 20);
    EXPECT_FLOAT_EQ(LevelLayout::Turn(-170, 170), -20);
}

} // namespace
