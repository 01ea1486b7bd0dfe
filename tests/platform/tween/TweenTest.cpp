/*
 * Runs tweens in a real World, frame by frame, and checks where their targets are at chosen
 * moments. A test starts a tween through the static Tween functions, advances the world with Run
 * or RunFrames, and then reads the transform or the returned handle. Nothing moves between ticks
 * except through Kill with completion. Most expected values come from counting frames at 60 per
 * second, so changing Frame or a duration means recounting them.
 */
#include "platform/tween/Tween.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Transform;
using engine::Tween;
using engine::TweenHandle;
using engine::TweenSystem;
using engine::Vector2;
using engine::Vector3;
using engine::World;

namespace {

constexpr float Frame = 1.0f / 60.0f;

void RunFrames(World& world, int frames) {
    for (int i = 0; i < frames; ++i)
        world.Tick(Frame);
}

// Rounds to the nearest frame, because a float quotient can fall just below a whole number and a
// plain cast would lose a frame. For example, 0.43 seconds is 25.8 frames and becomes 26.
int FramesIn(float seconds) {
    return static_cast<int>(std::lround(seconds / Frame));
}

float Distance(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b);
}

// The order of the members matters: the tween system is installed in the world before a test
// starts a tween, and t refers to the transform of the box made just above it.
struct TweenFixture : ::testing::Test {
    World world;
    TweenSystem& tweens = TweenSystem::Install(world);
    GameObject& box = world.CreateGameObject("box");
    Transform& t = box.GetTransform();

    void Run(float seconds) { RunFrames(world, FramesIn(seconds)); }
};

using Tweens = TweenFixture;

TEST_F(Tweens, MoveReachesItsTargetOnTheLastFrameOfItsDurationAndCompletesOnce) {
    int completions = 0;
    TweenHandle move =
        Tween::MoveLocal(t, {10, 20, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });

    Run(0.5f);
    EXPECT_NEAR(t.LocalPosition.x, 5.0f, 1e-3f);
    EXPECT_NEAR(t.LocalPosition.y, 10.0f, 1e-3f);
    // 30 frames have run, so 29 more make 59 of 60: the tween must still be short of its target.
    // The next frame has to land on it exactly.
    RunFrames(world, 29);
    EXPECT_LT(t.LocalPosition.x, 10.0f);
    EXPECT_TRUE(move.IsActive());
    RunFrames(world, 1);
    EXPECT_EQ(t.LocalPosition, (Vector3{10, 20, 0}));
    EXPECT_FALSE(move.IsActive());
    // A further second shows that the callback does not run again.
    Run(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, DefaultEaseOfAMoveIsOutQuad) {
    // No ease is set, so half-way gives 1 - 0.5 * 0.5 = 0.75 of 100; linear would give 50.
    Tween::MoveLocalX(t, 100, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(t.LocalPosition.x, 75.0f, 0.1f);
}

struct KindCase {
    const char* Name;
    // Starts the tween on the given transform and returns its handle, so that a test can add its
    // own OnComplete.
    std::function<TweenHandle(Transform&)> Start;
    bool SwingsBack; // shakes and punches end where they began
};

// The list is built once, on the first call, and shared by the tests that loop over it. Each entry
// lasts one second; those tests depend on that when they stop half-way or run 60 frames.
const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds = {
        {"MoveLocal",
         [](Transform& t) {
             return Tween::MoveLocal(t, {10, 0, 0}, 1.0f);
         },
         false},
        {"MoveLocalX", [](Transform& t) { return Tween::MoveLocalX(t, -4000, 1.0f); }, false},
        {"Move",
         [](Transform& t) {
             return Tween::Move(t, {0, 0, 10}, 1.0f);
         },
         false},
        {"Scale", [](Transform& t) { return Tween::Scale(t, 0.0f, 1.0f); }, false},
        {"ShakePosition", [](Transform& t) { return Tween::ShakePosition(t, 1.0f, 2.0f, 10, 90); }, true},
        {"ShakeScale", [](Transform& t) { return Tween::ShakeScale(t, 1.0f, 0.5f, 10, 90); }, true},
        {"PunchPosition",
         [](Transform& t) {
             return Tween::PunchPosition(t, {10, 0, 0}, 1.0f, 10, 1);
         },
         true},
        {"PunchScale",
         [](Transform& t) {
             return Tween::PunchScale(t, {1, 1, 1}, 1.0f, 10, 1);
         },
         true},
    };
    return kinds;
}

TEST_F(Tweens, KilledMidwayLeavesTheTargetWhereItWasAtThatMoment) {
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        // The kind before was killed half-way and left the transform displaced, so each round
        // starts from known values.
        t.LocalPosition = {1, 2, 3};
        t.LocalScale = {1, 1, 1};
        int completions = 0;
        TweenHandle handle = kind.Start(t).OnComplete([&] { ++completions; });
        Run(0.43f);
        Vector3 position = t.LocalPosition;
        Vector3 scale = t.LocalScale;
        // A kind changes either position or scale, so the two distances are added. Without this
        // check a tween that never moved would pass the rest.
        EXPECT_GT(Distance(position, {1, 2, 3}) + Distance(scale, {1, 1, 1}), 1e-3f) << "it did not move";

        handle.Kill();
        // Longer than the tween had left, so one that was still running would move the target or
        // complete.
        Run(1.0f);
        EXPECT_EQ(t.LocalPosition, position);
        EXPECT_EQ(t.LocalScale, scale);
        EXPECT_FALSE(handle.IsActive());
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEndAndCallsOnComplete) {
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        t.LocalPosition = {1, 2, 3};
        t.LocalScale = {1, 1, 1};
        int completions = 0;
        TweenHandle handle = kind.Start(t).OnComplete([&] { ++completions; });
        Run(0.43f);
        // The callback count is checked with no tick in between: completion happens inside Kill
        // itself.
        handle.Kill(true);
        EXPECT_EQ(completions, 1);
        // Only shakes and punches share an end value, namely where they began; the others end at
        // their own targets.
        if (kind.SwingsBack) {
            EXPECT_EQ(t.LocalPosition, (Vector3{1, 2, 3}));
            EXPECT_EQ(t.LocalScale, (Vector3{1, 1, 1}));
        }
        // The tween has already ended, so a second kill must not call back again.
        handle.Kill(true);
        EXPECT_EQ(completions, 1);
    }
    EXPECT_EQ(t.LocalScale, (Vector3{1, 1, 1})); // the last one: punch scale back at rest
}

TEST_F(Tweens, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject& other = world.CreateGameObject("other");
    Transform& o = other.GetTransform();
    Tween::MoveLocalX(t, 10, 1.0f);
    Tween::Scale(t, 2.0f, 1.0f);
    TweenHandle others = Tween::MoveLocalX(o, 10, 1.0f);
    Run(0.5f);

    EXPECT_TRUE(Tween::IsTweening(t));
    // Kill returns how many tweens it stopped: the move and the scale on t, but not the one on the
    // other object.
    EXPECT_EQ(Tween::Kill(t), 2);
    EXPECT_FALSE(Tween::IsTweening(t));
    float x = t.LocalPosition.x;
    // Together with the first half second this passes the full second, so the other object's move
    // has time to finish.
    Run(0.6f);
    EXPECT_EQ(t.LocalPosition.x, x);
    EXPECT_EQ(o.LocalPosition.x, 10.0f);
    EXPECT_FALSE(others.IsActive()); // completed on its own

    // A game object stands for its transform; a generic tween is found by its target object.
    float volume = 0;
    // Endless, so it is still active when Kill looks for it.
    Tween::ShakeScale(t, 1.0f, 0.3f).SetLoops(-1);
    Tween::To([&] { return volume; }, [&](float v) { volume = v; }, 1.0f, 1.0f, &other);
    EXPECT_EQ(Tween::Kill(box), 1);
    EXPECT_EQ(Tween::Kill(other), 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);

    Tween::MoveLocalX(t, 5, 1.0f);
    Tween::MoveLocalX(o, 5, 1.0f);
    EXPECT_EQ(Tween::KillAll(), 2);
}

TEST_F(Tweens, EndlessYoyoStillBouncesAfterAThousandLoops) {
    TweenHandle bounce = Tween::MoveLocalX(t, 10, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // A loop of 0.5 seconds is 30 frames, so 30000 frames are 1000 loops and 15 more are half of
    // the next. Rounding errors added up over that many loops would show as a wrong position here.
    RunFrames(world, 30000 + 15); // 1000 loops, then half of an outward one
    ASSERT_TRUE(bounce.IsActive());
    EXPECT_NEAR(t.LocalPosition.x, 5.0f, 0.05f);
    float before = t.LocalPosition.x;
    RunFrames(world, 1);
    EXPECT_GT(t.LocalPosition.x, before) << "an even loop goes out";

    // With the single frame above this makes 30, one full loop later: 15 frames out to 10, then 15
    // back to 5. Loops are counted from 0, so this one is number 1001.
    RunFrames(world, 29); // half-way back
    EXPECT_NEAR(t.LocalPosition.x, 5.0f, 0.05f);
    before = t.LocalPosition.x;
    RunFrames(world, 1);
    EXPECT_LT(t.LocalPosition.x, before) << "an odd loop comes back";
}

TEST_F(Tweens, FiniteLoopsEndWhereTheirTypeSays) {
    // Each loop runs from 0 to 10. Yoyo ends at 0 after an even number of loops and at 10 after an
    // odd one, while Incremental starts each loop where the last ended: 10 + 5 = 15 half-way
    // through the second, 30 after three.
    struct Case {
        LoopType Type;
        int Loops;
        float HalfWayThroughSecondLoop;
        float End;
    };
    const Case cases[] = {
        {LoopType::Restart, 2, 5, 10},
        {LoopType::Yoyo, 2, 5, 0},
        {LoopType::Yoyo, 3, 5, 10},
        {LoopType::Incremental, 3, 15, 30},
    };
    for (const Case& c : cases) {
        // Type and loop count are packed into one number, as Yoyo appears twice.
        SCOPED_TRACE(static_cast<int>(c.Type) * 10 + c.Loops);
        t.LocalPosition = {};
        TweenHandle handle = Tween::MoveLocalX(t, 10, 1.0f).SetEase(Ease::Linear).SetLoops(c.Loops, c.Type);
        Run(1.5f);
        EXPECT_NEAR(t.LocalPosition.x, c.HalfWayThroughSecondLoop, 0.01f);
        // Runs what is left of the total: 0.5 seconds for two loops, 1.5 for three.
        Run(static_cast<float>(c.Loops) - 1.5f);
        EXPECT_EQ(t.LocalPosition.x, c.End);
        EXPECT_FALSE(handle.IsActive());
    }
}

TEST_F(Tweens, RealTimeTweenRunsAtTimeScaleZeroWhileAGameTimeTweenFreezes) {
    GameObject& paused = world.CreateGameObject("paused");
    world.Time.TimeScale = 0;
    // SetUpdate(true) makes the tween follow real time, so the time scale of 0 does not hold it.
    TweenHandle real = Tween::MoveLocalX(t, 10, 1.0f).SetUpdate(true);
    TweenHandle game = Tween::MoveLocalX(paused.GetTransform(), 10, 1.0f);
    Run(1.0f);
    EXPECT_EQ(t.LocalPosition.x, 10.0f);
    EXPECT_FALSE(real.IsActive());
    EXPECT_EQ(paused.GetTransform().LocalPosition.x, 0.0f);
    EXPECT_TRUE(game.IsActive());

    world.Time.TimeScale = 1;
    // The frozen tween made no progress, so it needs its whole second now.
    Run(1.0f);
    EXPECT_EQ(paused.GetTransform().LocalPosition.x, 10.0f);
}

TEST_F(Tweens, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
    Tween::MoveLocalX(t, 10, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    Run(0.5f);
    t.LocalPosition.x = 4; // someone else moves it during the delay
    // 30 + 27 = 57 frames, still inside the 60 of the delay, so the value set from outside must
    // stand.
    Run(0.45f);
    EXPECT_EQ(t.LocalPosition.x, 4.0f);
    Run(0.55f);
    // After 90 frames the tween is half-way from 4 to 10, which is 7. Had the start been read at
    // creation, it would be 5.
    EXPECT_NEAR(t.LocalPosition.x, 7.0f, 0.01f);
}

// Covers three ways a tween can hang on an object: a plain move, an endless shake in real time,
// and a generic tween whose target is a component of that object.
TEST_F(Tweens, DestroyedTargetEndsItsTweenQuietly) {
    GameObject& doomed = world.CreateGameObject("doomed");
    int completions = 0;
    TweenHandle move = Tween::MoveLocalX(doomed.GetTransform(), 10, 1.0f).OnComplete([&] { ++completions; });
    TweenHandle shake = Tween::ShakePosition(doomed.GetTransform(), 1.0f, 1.0f).SetLoops(-1).SetUpdate(true);
    // This variable outlives the object, so the fade could go on changing it if the target were
    // not watched.
    float alpha = 1;
    auto& part = doomed.AddComponent<engine::RectTransform>();
    TweenHandle fade = Tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f, &part);
    Run(0.5f);

    world.Destroy(doomed);
    Run(1.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completions, 0);
    // The fade stopped before reaching 0, so it was ended and not completed.
    EXPECT_GT(alpha, 0.0f);
    move.Kill(true); // a handle to a gone target is still safe to use
    move.SetEase(Ease::Linear).SetLoops(3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::Kill(box), 0);
}

TEST_F(Tweens, ShakesAndPunchesReturnToTheirStartValue) {
    for (const KindCase& kind : Kinds()) {
        if (!kind.SwingsBack) continue;
        SCOPED_TRACE(kind.Name);
        // Neither zero nor one, so a tween that returned to a default instead of the start value
        // would fail.
        t.LocalPosition = {3, 4, 5};
        t.LocalScale = {2, 2, 2};
        kind.Start(t);
        float farthest = 0;
        // 60 frames are the full second of each kind; the last one must bring the exact start
        // value back.
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(world, 1);
            farthest =
                std::max(farthest, Distance(t.LocalPosition, {3, 4, 5}) + Distance(t.LocalScale, {2, 2, 2}));
        }
        EXPECT_GT(farthest, 0.2f);
        EXPECT_EQ(t.LocalPosition, (Vector3{3, 4, 5}));
        EXPECT_EQ(t.LocalScale, (Vector3{2, 2, 2}));
    }
}

TEST_F(Tweens, SidewaysShakeMovesOnlyAlongItsAxisWithinItsStrength) {
    t.LocalPosition = {0, 7, 9};
    // The strength is a vector here, so the axes with 0 must not move at all.
    Tween::ShakePosition(t, 1.5f, Vector3{20, 0, 0}, 10, 0).SetEase(Ease::InCubic).SetLoops(-1);
    float widest = 0;
    // 400 frames span more than four loops of 90 frames, so the limits are also checked where one
    // loop passes into the next.
    for (int frame = 0; frame < 400; ++frame) {
        RunFrames(world, 1);
        ASSERT_EQ(t.LocalPosition.y, 7.0f);
        ASSERT_EQ(t.LocalPosition.z, 9.0f);
        ASSERT_LE(std::fabs(t.LocalPosition.x), 20.0f + 1e-3f);
        widest = std::max(widest, std::fabs(t.LocalPosition.x));
    }
    // Shows that the shake uses much of its strength; a tiny movement would pass the limits above.
    EXPECT_GT(widest, 15.0f);
}

TEST_F(Tweens, PunchSwingsAllTheWayToItsPunchFirst) {
    Tween::PunchScale(t, {20, 20, 20}, 0.2f, 1, 1);
    float largest = 0;
    // 0.2 seconds are 12 frames. The scale starts at 1, so the full punch reaches 1 + 20 = 21; the
    // tolerance is there because frames may fall beside the peak.
    for (int frame = 0; frame < 12; ++frame) {
        RunFrames(world, 1);
        largest = std::max(largest, t.LocalScale.x);
    }
    EXPECT_NEAR(largest, 21.0f, 0.5f);
    EXPECT_EQ(t.LocalScale, Vector3::One());
}

TEST_F(Tweens, OnCompleteMayStartTheNextTweenOnTheSameTarget) {
    // The callback runs while the system is updating, so starting a tween there must not disturb
    // that update. The new one begins at 10 and must not have moved by the check below.
    Tween::MoveLocalX(t, 10, 0.5f).OnComplete([this] { Tween::MoveLocalX(t, 0, 0.5f); });
    Run(0.5f);
    EXPECT_EQ(t.LocalPosition.x, 10.0f);
    // One frame more than the second tween's length leaves room for it to begin on the frame after
    // the callback.
    Run(0.5f + Frame);
    EXPECT_EQ(t.LocalPosition.x, 0.0f);
}

TEST_F(Tweens, GenericTweensDriveAnyFloatOrVector) {
    float volume = 0;
    Vector3 colour{1, 1, 1};
    Tween::To([&] { return volume; }, [&](float v) { volume = v; }, 0.6f, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return colour; }, [&](Vector3 c) { colour = c; }, Vector3{0, 0, 0}, 2.0f)
        .SetEase(Ease::Linear);
    Run(1.0f);
    EXPECT_FLOAT_EQ(volume, 0.6f);
    // Half of the two seconds have passed, so the value is half-way from 1 to 0.
    EXPECT_NEAR(colour.x, 0.5f, 1e-3f);
}

TEST_F(Tweens, AnchorPositionTweenMovesTheElementAndDiesWithItsTransformsTweens) {
    auto& rect = box.AddComponent<engine::RectTransform>();
    Tween::AnchorPos(rect, {100, -50}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 50.0f, 0.01f);
    EXPECT_NEAR(rect.AnchoredPosition().y, -25.0f, 0.01f);
    // The tween was started on the RectTransform, yet killing by the transform of the same object
    // finds it.
    EXPECT_EQ(Tween::Kill(t), 1);
}

// A component that starts a one-second tween and a one-second wait in the same Update.
class Starter : public engine::Component {
public:
    // Both counters start at -1, meaning not finished yet.
    long TweenDone = -1;
    long WaitDone = -1;

protected:
    // Starts the tween and the wait in the same call, so both measure one second from the same
    // frame.
    void Start() override {
        Tween::MoveLocalX(GetTransform(), 1, 1.0f).OnComplete([this] {
            TweenDone = engine::Time::FrameCount();
        });
        StartSequence(Wait());
    }

private:
    // A coroutine: it pauses at the wait and, once resumed, records the frame number.
    engine::Sequence Wait() {
        co_await engine::WaitForSeconds(1.0f);
        WaitDone = engine::Time::FrameCount();
    }
};

TEST_F(Tweens, ATweenStartedDuringAFrameEndsOnTheSameFrameAsAnEqualWait) {
    auto& starter = box.AddComponent<Starter>();
    Run(1.5f);
    // Without this, two counters still at -1 would count as equal.
    ASSERT_GT(starter.WaitDone, 0);
    EXPECT_EQ(starter.TweenDone, starter.WaitDone);
}

// Each call makes its own world, so two runs share no state but the seed. The seed is set before
// the shake starts, and 180 frames cover its three loops of 60.
std::vector<Vector3> ShakeTrail(std::uint32_t seed) {
    World world;
    world.Rng.Seed(seed);
    TweenSystem::Install(world);
    Transform& t = world.CreateGameObject("shaken").GetTransform();
    Tween::ShakePosition(t, 1.0f, 1.0f, 10, 90).SetLoops(3);
    std::vector<Vector3> trail;
    for (int frame = 0; frame < 180; ++frame) {
        world.Tick(Frame);
        trail.push_back(t.LocalPosition);
    }
    return trail;
}

TEST(TweenReplay, ShakesDrawFromTheWorldsGeneratorSoASeedReplaysThem) {
    // Trails are compared exactly, frame by frame, so a single extra draw from the generator would
    // break a replay.
    EXPECT_EQ(ShakeTrail(7), ShakeTrail(7));
    EXPECT_NE(ShakeTrail(7), ShakeTrail(8));
}

} // namespace
