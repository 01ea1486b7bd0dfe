// The route driver's way onto a trailer: the shortest arcs-and-straight paths of a truck with a
// turning circle, and the set-up forward and reverse that end straight on the trailer's axis.

#include "level/CouplingPlan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using game::CouplingPlan;
using game::CouplingPlanSettings;
using game::GroundBox;
using game::GroundPose;

constexpr float Pi = 3.14159265f;
constexpr float Deg = Pi / 180;

float Wrapped(float radians) {
    return std::remainder(radians, 2 * Pi);
}

struct ShortestCase {
    const char* Name;
    GroundPose From, To;
};

// Each way arrives where it should, never turns tighter than its radius, and is no shorter than
// the straight line.
TEST(CouplingPlan, ShortestPathsArriveTurningNoTighterThanTheRadius) {
    const ShortestCase cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 20, 0}},
        {"beside, the same way", {0, 0, 0}, {6, 10, 0}},
        {"turned right", {0, 0, 0}, {10, 12, 90 * Deg}},
        {"turned left", {0, 0, 0}, {-10, 12, -90 * Deg}},
        {"behind, facing back", {0, 0, 0}, {0, -5, Pi}},
        {"close and turned", {0, 0, 0}, {3, 2, 60 * Deg}},
        {"far and across", {5, -3, 2.0f}, {-30, 40, -1.0f}},
    };
    constexpr float radius = 8, step = 0.25f;
    for (const ShortestCase& c : cases) {
        SCOPED_TRACE(c.Name);
        float turned = -1;
        std::vector<GroundPose> path = CouplingPlan::Shortest(c.From, c.To, radius, step, &turned);
        ASSERT_GE(path.size(), 2u);
        EXPECT_NEAR(path.back().X, c.To.X, 0.05f);
        EXPECT_NEAR(path.back().Z, c.To.Z, 0.05f);
        EXPECT_NEAR(Wrapped(path.back().Heading - c.To.Heading), 0, 0.01f);
        EXPECT_GE(turned, 0);
        const float line = std::hypot(c.To.X - c.From.X, c.To.Z - c.From.Z);
        EXPECT_GE(static_cast<float>(path.size() - 1) * step, line - 0.3f);
        for (size_t i = 1; i < path.size(); ++i) {
            const float moved = std::hypot(path[i].X - path[i - 1].X, path[i].Z - path[i - 1].Z);
            ASSERT_LE(moved, step + 1e-3f) << "at " << i;
            ASSERT_LE(std::fabs(Wrapped(path[i].Heading - path[i - 1].Heading)), moved / radius + 1e-3f)
                << "at " << i;
            // Each step goes the way the pose heads.
            if (moved > 1e-3f) {
                const float way = std::atan2(path[i].X - path[i - 1].X, path[i].Z - path[i - 1].Z);
                ASSERT_LT(std::fabs(Wrapped(way - path[i - 1].Heading)), step / radius + 0.01f) << "at " << i;
            }
        }
    }
}

// The truck at the origin facing +z; the trailer behind it, its kingpin goal a distance back,
// turned and set to the side.
struct Layout {
    const char* Name;
    float Back, Side, TurnDegrees;
    bool SetUpExpected;
};

GroundBox TrailerAt(GroundPose goal) {
    // The trailer's front is a metre past its kingpin, the goal half a metre ahead of that.
    GroundBox box;
    box.Centre = {goal.X - std::sin(goal.Heading) * 5.5f, goal.Z - std::cos(goal.Heading) * 5.5f,
                  goal.Heading};
    return box;
}

TEST(CouplingPlan, BacksOntoTheTrailerAlongItsAxisAndSetsUpWhenItMust) {
    const Layout layouts[] = {
        {"straight behind", 8, 0, 0, false},
        {"behind, turned a little", 9, 1, -10, false},
        {"behind to the right, turned left 40 degrees", 12, 6, -40, false},
        {"close behind to the left, turned 60 degrees the far way", 6, -3, 60, true},
        {"close behind, turned 60 degrees", 7, 5, -60, true},
    };
    CouplingPlanSettings settings;
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.Name);
        const GroundPose start{0, 0, 0};
        const GroundPose goal{l.Side, -l.Back, l.TurnDegrees * Deg};
        const GroundBox trailer = TrailerAt(goal);
        CouplingPlan plan = CouplingPlan::Make(start, goal, trailer, settings);
        ASSERT_TRUE(plan.Found());
        EXPECT_EQ(!plan.SetUp().empty(), l.SetUpExpected);
        const auto& back = plan.Reverse();
        const engine::Vector3 from = plan.SetUp().empty() ? engine::Vector3{} : plan.SetUp().back();
        EXPECT_NEAR(back.front().x, from.x, 0.01f);
        EXPECT_NEAR(back.front().z, from.z, 0.01f);
        ASSERT_LT(plan.GoalIndex(), back.size());
        EXPECT_NEAR(back[plan.GoalIndex()].x, goal.X, 0.15f);
        EXPECT_NEAR(back[plan.GoalIndex()].z, goal.Z, 0.15f);
        // The last metres run backwards along the trailer's axis: every point on its line.
        EXPECT_GE(plan.Straight(), settings.ShortestStraight);
        const size_t straight = static_cast<size_t>(plan.Straight() / settings.Step);
        for (size_t i = plan.GoalIndex() - straight; i < back.size(); ++i) {
            const float dx = back[i].x - goal.X, dz = back[i].z - goal.Z;
            ASSERT_NEAR(dx * std::cos(goal.Heading) - dz * std::sin(goal.Heading), 0, 0.05f) << "at " << i;
        }
        // Before the straight the truck's rear axles keep off the trailer.
        for (size_t i = 0; i + straight < plan.GoalIndex(); ++i)
            ASSERT_GE(trailer.DistanceTo(back[i].x, back[i].z), settings.TrailerClearance - 0.01f)
                << "at " << i;
        for (const engine::Vector3& p : back)
            ASSERT_LE(std::hypot(p.x, p.z), settings.Room + 0.01f);
    }
}

TEST(CouplingPlan, FindsNoWayOutsideItsRoom) {
    CouplingPlanSettings settings;
    settings.Room = 10;
    const GroundPose goal{0, -40, 0};
    EXPECT_FALSE(CouplingPlan::Make({0, 0, 0}, goal, TrailerAt(goal), settings).Found());
}

} // namespace
