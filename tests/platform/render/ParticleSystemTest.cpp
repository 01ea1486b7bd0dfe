/*
 * Checks how a particle system emits, ages, moves and stops under the world's clock. Still gives
 * settings whose particles outlive the tests, so expected counts are plain sums of burst and rate,
 * and Add puts a system on the shared emitter, where it starts to play at once. Tests then run the
 * world with RunSeconds, often after changing the time scale, the emitter or the graphics quality,
 * and compare counts or positions. RunSeconds counts unscaled time, so it also ends when the time
 * scale is zero.
 */
#include "platform/render/ParticleSystem.h"
#include "WorldClock.h"
#include "platform/engine/World.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using engine::GameObject;
using engine::ParticleSettings;
using engine::ParticleSystem;
using engine::Vector3;
using testsupport::RunSeconds;

namespace {

// Particles that live long and do not move, born at the emitter.
ParticleSettings Still(float rate, int burst = 0) {
    // Rate is particles per second and Burst the number born at the start. Equal lifetime limits
    // remove the random spread, and 100 seconds is longer than any test here runs a system.
    ParticleSettings s;
    s.Rate = rate;
    s.Burst = burst;
    s.LifetimeMin = s.LifetimeMax = 100;
    // High enough that the cap stays out of the sums; tests about the cap lower it.
    s.MaxParticles = 10000;
    return s;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    engine::World World;
    GameObject& Emitter = World.CreateGameObject("Emitter");

    ParticleSystem& Add(ParticleSettings settings) {
        auto& system = Emitter.AddComponent<ParticleSystem>(std::move(settings));
        // AddComponent has already emitted the first burst by now, so the seed governs only what
        // is born later. A test that needs the whole run to repeat must call Clear and Play after
        // seeding.
        system.Seed = 7;
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitsItsBurstThenItsRatePerSecondOfGameTime) {
    ParticleSystem& system = Add(Still(50, 12));
    EXPECT_EQ(system.ParticleCount(), 12);
    RunSeconds(World, 1.0f);
    // 12 from the burst plus 50 in one second makes 62. At half time scale the next second adds
    // 25, which makes 87. The tolerance of one allows for a fraction of a particle carried between
    // frames.
    EXPECT_NEAR(system.ParticleCount(), 62, 1);
    World.Time.TimeScale = 0.5f;
    RunSeconds(World, 1.0f);
    EXPECT_NEAR(system.ParticleCount(), 87, 1);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesParticlesWhereTheyAre) {
    ParticleSettings s = ParticleSettings::Snowfall();
    ParticleSystem& system = Add(s);
    RunSeconds(World, 0.5f);
    // A copy, since the system goes on changing its own list.
    std::vector<engine::Particle> before = system.Particles();
    World.Time.TimeScale = 0;
    RunSeconds(World, 3.0f);
    // The count must match before the loop indexes both lists, and an equal count also shows that
    // nothing was born or died during the freeze.
    ASSERT_EQ(system.ParticleCount(), static_cast<int>(before.size()));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(system.Particles()[i].Position, before[i].Position);
    World.Time.TimeScale = 1;
    RunSeconds(World, 0.1f);
    // Shows that the particles do move when time runs, without which the frozen comparison would
    // prove nothing.
    EXPECT_NE(system.Particles()[0].Position, before[0].Position);
}

TEST_F(ParticleSystemTest, OneShotStopsAfterItsDurationAndDiesWithItsLastParticle) {
    ParticleSettings s = Still(100, 5);
    s.Loop = false;
    s.Duration = 0.5f;
    s.LifetimeMin = s.LifetimeMax = 1.0f;
    ParticleSystem& system = Add(s);
    RunSeconds(World, 0.6f);
    EXPECT_FALSE(system.IsPlaying());
    // 5 from the burst plus 100 per second for 0.5 seconds makes 55. At 0.6 seconds none has
    // reached its lifetime of one second, so all of them still count although emission has
    // stopped.
    EXPECT_NEAR(system.ParticleCount(), 55, 1);
    RunSeconds(World, 1.0f);
    // The last particle is born at about 0.5 seconds and dies at about 1.5, before this check at
    // 1.6. IsPlaying ends with emission, while IsAlive lasts until the particles are gone.
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, EmissionWaitsAtMaxParticles) {
    // The burst of 50 is itself cut to 30. No particle dies within the second, so no room opens
    // and the rate of 1000 adds nothing.
    ParticleSettings s = Still(1000, 50);
    s.MaxParticles = 30;
    ParticleSystem& system = Add(s);
    EXPECT_EQ(system.ParticleCount(), 30);
    RunSeconds(World, 1.0f);
    EXPECT_EQ(system.ParticleCount(), 30);
}

// The graphics quality scales the burst, the rate and the most alive at once.
TEST_F(ParticleSystemTest, TheGraphicsQualityScalesHowManyAreEmitted) {
    struct Case {
        int Quality;
        int AfterBurst, AfterASecond, AtMost;
    };
    // With a burst of 20, a rate of 50 and a cap of 100, quality 0 scales by 0.35: 7 at once, 7 +
    // 17.5 = 24.5 after a second, and at most 35. Quality 1 leaves the numbers as they are and 2
    // scales by 1.5. A level of 7 gives the same as 2.
    const Case cases[] = {{0, 7, 25, 35}, {1, 20, 70, 100}, {2, 30, 105, 150}, {7, 30, 105, 150}};
    auto settings = std::make_shared<engine::RenderSettings>();
    // Provided before any emitter exists, because the burst, which is already scaled, is born
    // inside AddComponent.
    World.Provide(settings);
    for (const Case& c : cases) {
        settings->QualityLevel = c.Quality;
        ParticleSettings s = Still(50, 20);
        s.MaxParticles = 100;
        GameObject& emitter = World.CreateGameObject("AtQuality" + std::to_string(c.Quality));
        ParticleSystem& system = emitter.AddComponent<ParticleSystem>(s);
        EXPECT_EQ(system.ParticleCount(), c.AfterBurst) << "quality " << c.Quality;
        RunSeconds(World, 1.0f);
        EXPECT_NEAR(system.ParticleCount(), c.AfterASecond, 1) << "quality " << c.Quality;
        // Eleven seconds in all is long enough to reach the cap even at the lowest quality, where
        // about 17.5 particles are born each second.
        RunSeconds(World, 10.0f);
        EXPECT_EQ(system.ParticleCount(), c.AtMost) << "quality " << c.Quality;
        emitter.SetActive(false);
    }
}

// Landslide dust rises when the stones land, not when they let go; the wait is game time.
TEST_F(ParticleSystemTest, TheBurstWaitsOutTheStartDelayOnGameTime) {
    ParticleSettings s = Still(0, 12);
    s.StartDelay = 1.0f;
    ParticleSystem& system = Add(s);
    EXPECT_EQ(system.ParticleCount(), 0);
    // A system still waiting has no particles but counts as alive, so an owner that removes dead
    // systems would not drop it before its burst.
    EXPECT_TRUE(system.IsAlive());
    RunSeconds(World, 0.5f);
    World.Time.TimeScale = 0;
    RunSeconds(World, 2.0f);
    EXPECT_EQ(system.ParticleCount(), 0) << "frozen halfway through the wait";
    World.Time.TimeScale = 1;
    // Game time stands at 0.5 + 0.4 = 0.9 seconds here, just short of the delay, and passes it at
    // 1.1 after the next run. The two frozen seconds add nothing.
    RunSeconds(World, 0.4f);
    EXPECT_EQ(system.ParticleCount(), 0);
    RunSeconds(World, 0.2f);
    EXPECT_EQ(system.ParticleCount(), 12);
}

// A celebration plays over a frozen game: real-time particles move at time scale 0.
TEST_F(ParticleSystemTest, RealTimeParticlesMoveWhileTheGameIsFrozen) {
    ParticleSettings s = ParticleSettings::Celebration();
    s.RealTime = true;
    World.Time.TimeScale = 0;
    ParticleSystem& system = Add(s);
    std::vector<engine::Particle> before = system.Particles();
    // The loop of frames below reads particle 0, so an empty burst has to stop the test here.
    ASSERT_FALSE(before.empty());
    RunSeconds(World, 0.5f);
    EXPECT_NE(system.Particles()[0].Position, before[0].Position);
    RunSeconds(World, 4.0f);
    EXPECT_FALSE(system.IsAlive()) << "its burst ends on real time too";
}

struct SpaceCase {
    bool WorldSpace;
    // The emitter moves only after the particle is born. In world space the particle stays at x =
    // 0; otherwise its position is relative to the emitter and it is carried along to x = 5.
    float ExpectedX; // where a still particle born at the origin is after the emitter moves 5 m
};

class ParticleSpace : public ParticleSystemTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(ParticleSpace, ParticlesStayBehindOrMoveWithTheEmitter) {
    ParticleSettings s = Still(0, 1);
    s.WorldSpace = GetParam().WorldSpace;
    ParticleSystem& system = Add(s);
    Emitter.GetTransform().LocalPosition = {5, 0, 0};
    RunSeconds(World, 0.1f);
    EXPECT_FLOAT_EQ(system.WorldPosition(system.Particles().at(0)).x, GetParam().ExpectedX);
}

INSTANTIATE_TEST_SUITE_P(Spaces, ParticleSpace, ::testing::Values(SpaceCase{true, 0}, SpaceCase{false, 5}));

TEST_F(ParticleSystemTest, DeactivationClearsAndLeavesTheRenderListActivationPlaysAgain) {
    ParticleSystem& system = Add(ParticleSettings::Rain());
    auto& list = engine::RenderRegistry::Of(World).Particles;
    EXPECT_TRUE(list.Contains(system));
    EXPECT_GT(system.ParticleCount(), 500); // prewarmed: it is already raining
    Emitter.SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(list.Contains(system));
    // Reactivation starts afresh and prewarms again, which is why more than 500 drops are there
    // with no frame run in between.
    Emitter.SetActive(true);
    EXPECT_TRUE(list.Contains(system));
    EXPECT_GT(system.ParticleCount(), 500);
}

TEST_F(ParticleSystemTest, TheSameSeedReplaysTheSameParticles) {
    ParticleSystem& first = Add(ParticleSettings::Celebration());
    GameObject& other = World.CreateGameObject("Other");
    // Starts from default settings and takes the real ones afterwards, so the test also covers
    // settings replaced on a living component.
    auto& second = other.AddComponent<ParticleSystem>(ParticleSettings{});
    second.Settings = ParticleSettings::Celebration();
    second.Seed = 7;
    second.Clear();
    second.Play();
    // Clear and Play restart the system from its seed, so both runs begin at the same random state
    // whatever was emitted when the components were added.
    first.Clear();
    first.Play();
    RunSeconds(World, 1.0f);
    ASSERT_EQ(first.ParticleCount(), second.ParticleCount());
    for (int i = 0; i < first.ParticleCount(); ++i)
        EXPECT_EQ(first.Particles()[static_cast<size_t>(i)].Position,
                  second.Particles()[static_cast<size_t>(i)].Position);
}

// The game's effects, played for a while on a still emitter: how many particles are alive and
// how far from the emitter (across, and up or down) they stay.
struct Effect {
    const char* Name;
    // A function rather than ready settings, so the table holds no built settings and each case
    // makes its own.
    ParticleSettings (*Make)();
    float Seconds;
    int MinAlive, MaxAlive;
    float MaxAcross, MinHeight, MaxHeight; // metres from the emitter
};

class ParticleEffects : public ParticleSystemTest, public ::testing::WithParamInterface<Effect> {};

TEST_P(ParticleEffects, StayAroundTheEmitterInNumbersTheRendererCanDraw) {
    const Effect& e = GetParam();
    ParticleSystem& system = Add(e.Make());
    RunSeconds(World, e.Seconds);
    EXPECT_GE(system.ParticleCount(), e.MinAlive);
    EXPECT_LE(system.ParticleCount(), e.MaxAlive);
    for (const engine::Particle& p : system.Particles()) {
        Vector3 at = system.WorldPosition(p);
        // An assertion that ends the test, so one badly spread effect reports its first stray
        // particle and not hundreds.
        ASSERT_LE(std::hypot(at.x, at.z), e.MaxAcross);
        ASSERT_GE(at.y, e.MinHeight);
        ASSERT_LE(at.y, e.MaxHeight);
    }
}

// LandslideDust has equal limits because exactly 60 must be alive at two seconds. CelebrationEnds
// must have none left after four, so its loop over particles has nothing to visit and its zero
// distances are not used. The name function turns each Name into part of a test name, so names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Game, ParticleEffects,
    ::testing::Values(Effect{"Snowfall", &ParticleSettings::Snowfall, 10, 1000, 1600, 30, -3, 11},
                      Effect{"Rain", &ParticleSettings::Rain, 10, 600, 1100, 25, -3, 15},
                      Effect{"TyreSplash", &ParticleSettings::TyreSplash, 2, 30, 120, 4, -5, 1.5f},
                      Effect{"LandslideDust", &ParticleSettings::LandslideDust, 2, 60, 60, 8, -1, 3},
                      Effect{"CelebrationEnds", &ParticleSettings::Celebration, 4, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
