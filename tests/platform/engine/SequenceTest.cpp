/*
 * Exercises coroutine sequences that a component runs inside a simulated world. Timeline's
 * sequences append to Steps at each stage, and the tests advance the world, then compare Steps
 * with what should have happened by that time. StartSequence returns a handle, which tells whether
 * a sequence still runs after it has ended, been stopped or lost its owner.
 */
#include "WorldClock.h"

#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::NextFrame;
using engine::Sequence;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;
using engine::World;

namespace {

constexpr float Frame = 1.0f / 60.0f;

using testsupport::RunSeconds;

// Sequences are members of their owner, as the game writes them.
class Timeline : public engine::Component {
public:
    std::vector<std::string> Steps;
    bool Flag = false;

    Sequence Scaled() {
        Steps.push_back("start");
        co_await WaitForSeconds(1.0f);
        Steps.push_back("after 1 scaled");
    }
    Sequence Realtime() {
        co_await WaitForSecondsRealtime(1.0f);
        Steps.push_back("after 1 real");
    }
    Sequence Condition() {
        auto ready = [this] { return Flag; };
        co_await WaitUntil(std::move(ready));
        Steps.push_back("flag seen");
    }
    Sequence Child(std::string name) {
        Steps.push_back(name + " begins");
        co_await WaitForSeconds(0.5f);
        Steps.push_back(name + " ends");
    }
    Sequence Parent() {
        // The second child is not created until the first has finished, so their steps cannot
        // interleave.
        co_await Child("first");
        co_await Child("second");
        co_await NextFrame();
        Steps.push_back("parent done");
    }
    Sequence Endless() {
        for (;;) {
            Steps.push_back("tick");
            co_await WaitForSeconds(0.25f);
        }
    }
};

struct Fixture : ::testing::Test {
    World world;
    GameObject& object = world.CreateGameObject("owner");
    Timeline& timeline = object.AddComponent<Timeline>();
};

using SequenceWaits = Fixture;

TEST_F(SequenceWaits, RunToFirstWaitAtOnceThenResumeWhenDue) {
    timeline.StartSequence(timeline.Scaled());
    EXPECT_EQ(timeline.Steps, std::vector<std::string>{"start"});
    // 0.95 s falls short of the 1 s wait and the further 0.1 s passes it. The margins keep frame
    // rounding from deciding the result.
    RunSeconds(world, 0.95f);
    EXPECT_EQ(timeline.Steps.size(), 1u);
    RunSeconds(world, 0.1f);
    EXPECT_EQ(timeline.Steps.back(), "after 1 scaled");
}

TEST_F(SequenceWaits, ScaledWaitsFreezeAndRealTimeWaitsRunAtTimeScaleZero) {
    world.Time.TimeScale = 0;
    timeline.StartSequence(timeline.Scaled());
    timeline.StartSequence(timeline.Realtime());
    RunSeconds(world, 3.0f);
    EXPECT_EQ(timeline.Steps, (std::vector<std::string>{"start", "after 1 real"}));
    world.Time.TimeScale = 1;
    // The scaled wait still needs its full second: the 3 real seconds at scale zero counted for
    // nothing.
    RunSeconds(world, 1.05f);
    EXPECT_EQ(timeline.Steps.back(), "after 1 scaled");
}

TEST_F(SequenceWaits, ConditionIsTestedEveryFrame) {
    timeline.StartSequence(timeline.Condition());
    RunSeconds(world, 1.0f);
    EXPECT_TRUE(timeline.Steps.empty());
    timeline.Flag = true;
    world.Time.TimeScale = 0; // condition waits do not depend on the time scale
    world.Tick(Frame);
    EXPECT_EQ(timeline.Steps, std::vector<std::string>{"flag seen"});
}

TEST_F(SequenceWaits, AwaitedSequencesRunInsideTheirCaller) {
    auto handle = timeline.StartSequence(timeline.Parent());
    // Two child waits of 0.5 s make 1.0 s; the last 0.1 s, about six frames, leaves room for
    // NextFrame and the resumes.
    RunSeconds(world, 1.1f);
    EXPECT_EQ(timeline.Steps, (std::vector<std::string>{"first begins", "first ends", "second begins",
                                                        "second ends", "parent done"}));
    EXPECT_FALSE(handle.IsRunning());
}

using SequenceStops = Fixture;

TEST_F(SequenceStops, ByHandle) {
    auto handle = timeline.StartSequence(timeline.Endless());
    RunSeconds(world, 0.6f);
    ASSERT_TRUE(handle.IsRunning());
    timeline.StopSequence(handle);
    // The count is taken after the stop, so a sequence that kept ticking every 0.25 s would raise
    // it during the next second and fail the test.
    size_t ticks = timeline.Steps.size();
    RunSeconds(world, 1.0f);
    EXPECT_EQ(timeline.Steps.size(), ticks);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(SequenceStops, WithTheirOwnerDestroyedOrDeactivated) {
    auto handle = timeline.StartSequence(timeline.Endless());
    object.SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    object.SetActive(true);
    auto second = timeline.StartSequence(timeline.Parent());
    // The handle reads as stopped right after Destroy, before another tick. The run that follows
    // then ticks the world without the owner.
    world.Destroy(object);
    EXPECT_FALSE(second.IsRunning());
    RunSeconds(world, 1.0f);
}

TEST_F(SequenceStops, InsideANestedWaitReleasesEveryFrame) {
    auto handle = timeline.StartSequence(timeline.Parent());
    RunSeconds(world, 0.2f); // inside the first child
    // The parent is suspended on its first child here. Had the child survived, its 0.5 s wait
    // would end within the next second and add "first ends".
    timeline.StopAllSequences();
    RunSeconds(world, 1.0f);
    EXPECT_EQ(timeline.Steps, std::vector<std::string>{"first begins"});
}

TEST(SequenceStart, OnAnInactiveObjectDoesNotRun) {
    World world;
    GameObject& object = world.CreateGameObject("owner");
    Timeline& timeline = object.AddComponent<Timeline>();
    object.SetActive(false);
    // Scaled pushes "start" before its first wait, so an empty Steps shows that the body was never
    // entered.
    auto handle = timeline.StartSequence(timeline.Scaled());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(timeline.Steps.empty());
}

} // namespace
