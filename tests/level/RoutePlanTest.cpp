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

TEST(RoutePlan, TakesATightBendWideOnItsOutsideAndWiderWithATrailer) {
    RoutePlanSettings solo, towing, straight;
    solo.SwingMetres = towing.SwingMetres = 3;
    towing.TrailerLength = 7.5f;
    RoutePlan soloPlan(RightBend, solo), towingPlan(RightBend, towing), linePlan(RightBend, straight);
    // On the way into a right bend the truck keeps left (towards -x) of the route, from about its
    // turning radius before the corner; never more than the swing allowed.
    const float soloWide = soloPlan.PointAt(95).x, towingWide = towingPlan.PointAt(95).x;
    EXPECT_LT(soloWide, -0.5f);
    EXPECT_LT(towingWide, soloWide - 0.5f) << "a trailer's wheels run further inside";
    EXPECT_GE(towingWide, -3.01f);
    EXPECT_FLOAT_EQ(linePlan.PointAt(95).x, 0) << "no swing allowed: on the line";
    EXPECT_NEAR(towingPlan.PointAt(60).x, 0, 0.01f) << "no swing on the straight";
    EXPECT_GT(towingPlan.PointAt(100 + 5).z, 100.5f) << "and out of it wide too, to the left of +x";
}

// A barrier 2 m right of a straight route, and one 8 m off: the line moves left past the first,
// eased in and out, and keeps clear by the clearance asked for; the second changes nothing.
TEST(RoutePlan, KeepsClearOfABarrierBesideTheLine) {
    RoutePlanSettings settings;
    settings.SwingMetres = 3;
    RoutePlan plan({{0, 0, 0}, {0, 0, 200}}, settings);
    game::LevelZone near{{2, 100, 0}, 0.8f, 10}, far{{8, 150, 0}, 0.8f, 10};
    plan.KeepClear({near, far}, 2.5f);
    EXPECT_NEAR(plan.PointAt(100).x, -0.9f, 0.05f) << "2.5 m from the barrier's face at 1.6 m";
    EXPECT_LT(plan.PointAt(92).x, -0.3f) << "eased in before it";
    EXPECT_FLOAT_EQ(plan.PointAt(60).x, 0);
    EXPECT_FLOAT_EQ(plan.PointAt(150).x, 0) << "8 m off: clear already";
}

TEST(RoutePlan, FindsTheTruckAlongTheRouteNearWhereItLastWas) {
    RoutePlan plan(RightBend, {});
    EXPECT_FLOAT_EQ(plan.Locate({1, 0, 30}, 25), 30);
    EXPECT_FLOAT_EQ(plan.Locate({50, 0, 99}, 140), 150) << "past the bend";
    EXPECT_FLOAT_EQ(plan.Locate({50, 0, 99}, 0), 150) << "lost, found anywhere";
    EXPECT_TRUE(RoutePlan({{0, 0, 0}}, {}).Empty());
}

} // namespace
