// The route driver's plan: the speeds it keeps along a route and the swing it takes with a
// trailer, on small routes whose bends and slopes are known.

#include "level/RoutePlan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;
using game::RoutePlan;
using game::RoutePlanSettings;

// 100 m along +z, a right-angle bend to the right (towards +x), 100 m along +x.
const std::vector<Vector3> RightBend{{0, 0, 0}, {0, 0, 100}, {100, 0, 100}};

TEST(RoutePlan, SlowsForABendInTimeAndStopsAtTheEnd) {
    RoutePlanSettings settings;
    RoutePlan plan(RightBend, settings);
    ASSERT_NEAR(plan.Length(), 200, 1.5f);
    EXPECT_FLOAT_EQ(plan.SpeedAt(40), settings.CruiseKmh) << "a straight, far from the bend";
    const float bend = plan.SpeedAt(100);
    EXPECT_LT(bend, 16) << "a right angle is taken slowly";
    EXPECT_GE(bend, settings.SlowestKmh);
    // Braking at the planned rate from 20 m before the bend reaches its speed at the bend.
    const float before = plan.SpeedAt(80) / 3.6f, at = bend / 3.6f;
    EXPECT_LE(before * before - at * at, 2 * settings.Braking * 20 + 0.5f);
    EXPECT_LT(plan.SpeedAt(80), settings.CruiseKmh) << "braking starts before the bend";
    EXPECT_LT(plan.SpeedAt(plan.Length()), 4) << "a crawl onto the last metre";
    EXPECT_LT(plan.SpeedAt(plan.Length() - 5), plan.SpeedAt(plan.Length() - 30));
}

TEST(RoutePlan, TakesDescentsSlowerThanClimbs) {
    // 100 m falling 20 m, then 100 m climbing 20 m back, straight along +z.
    std::vector<Vector3> valley{{0, 20, 0}, {0, 0, 100}, {0, 20, 200}};
    RoutePlan plan(valley, {});
    EXPECT_NEAR(plan.SlopeAt(50), -0.2f, 0.01f);
    EXPECT_NEAR(plan.SlopeAt(150), 0.2f, 0.01f);
    EXPECT_LT(plan.SpeedAt(50), plan.SpeedAt(150) - 10);
}

TEST(RoutePlan, WithATrailerTakesATightBendWideOnItsOutside) {
    RoutePlanSettings settings;
    settings.SwingMetres = 2;
    RoutePlan swinging(RightBend, settings), solo(RightBend, {});
    // Just before a right bend the truck keeps left (towards -x) of the route, never more than
    // the swing allowed; a solo truck keeps to the route's line.
    const Vector3 wide = swinging.PointAt(97), line = solo.PointAt(97);
    EXPECT_FLOAT_EQ(line.x, 0);
    EXPECT_LT(wide.x, -0.5f);
    EXPECT_GE(wide.x, -2.01f);
    EXPECT_NEAR(swinging.PointAt(30).x, 0, 0.01f) << "no swing on the straight";
}

TEST(RoutePlan, FindsTheTruckAlongTheRouteNearWhereItLastWas) {
    RoutePlan plan(RightBend, {});
    EXPECT_FLOAT_EQ(plan.Locate({1, 0, 30}, 25), 30);
    EXPECT_FLOAT_EQ(plan.Locate({50, 0, 99}, 140), 150) << "past the bend";
    EXPECT_FLOAT_EQ(plan.Locate({50, 0, 99}, 0), 150) << "lost, found anywhere";
    EXPECT_TRUE(RoutePlan({{0, 0, 0}}, {}).Empty());
}

} // namespace
