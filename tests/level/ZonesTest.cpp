// The truck's zones and hazards: parking counted in physics steps, gates opened for a ready
// truck, water, landslides, cargo that hits a hazard, the tyres' splash.

#include "LevelFixture.h"

#include "core/Haptics.h"
#include "core/SoundManager.h"
#include "level/LevelFail.h"
#include "level/WaterParticle.h"
#include "platform/animation/Animator.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace {

using testsupport::LevelChoice;

class ZonesTest : public testsupport::LevelFixture {
protected:
    engine::Vector3 PlaceOf(const char* name) {
        engine::GameObject* object = Game->FindAny(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->GetTransform().Position() : engine::Vector3{};
    }
    // Into the parking zone, and the physics steps until the count moves.
    void Park() {
        Teleport(PlaceOf("ParkingZone"));
        Steps(3);
    }
    void LeaveParking() {
        engine::Vector3 zone = PlaceOf("ParkingZone");
        Teleport(zone - engine::Vector3{zone.x, 0, zone.z} *
                            (30.0f / std::hypot(zone.x, zone.z))); // towards the middle
        Steps(3);
    }
    bool GateOpen() { return Game->Find("Gate0")->GetComponent<engine::Animator>()->GetBool("GateOpen"); }
    // Inside the first gate's zone, short of its door.
    void AtTheGate() {
        engine::Transform& gate = Game->Find("Gate0")->GetTransform();
        Teleport(gate.Position() - gate.Forward() * 6.0f);
        Truck().GetTransform().SetRotation(gate.Rotation());
        Steps(5);
    }
};

TEST_F(ZonesTest, ParkingCompletesOnTheFiftySecondStepEngineOrNot) {
    Play({});
    Park();
    ASSERT_GT(Truck().ParkingStayTime, 0);
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Truck().ParkingStayTime == 51; }, 3));
    EXPECT_FALSE(Manager().IsGameEnded) << "51 steps are not enough";
    Steps(1);
    EXPECT_EQ(Truck().ParkingStayTime, 52);
    EXPECT_TRUE(Manager().IsGameEnded) << "the 52nd completes, with the engine never started";
    EXPECT_FALSE(Truck().IsEngineOn);
}

// The bay is a little larger than the truck: rolling through, it is wholly inside for a moment
// only; at a walking pace long enough to fill the count.
TEST_F(ZonesTest, OnlyATruckThatStandsInTheBayCompletesTheLevel) {
    const struct {
        float Kmh;
        bool Completes;
    } cases[] = {{50, false}, {30, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Kmh) + " km/h");
        Play({});
        engine::Transform& bay = Game->Find("ParkingZone")->GetTransform();
        const engine::Vector3 along = bay.Forward();
        Teleport(bay.Position() - along * 12.0f);
        Truck().GetTransform().SetRotation(bay.Rotation());
        auto& body = *Truck().GetGameObject().GetComponent<engine::Rigidbody>();
        const float speed = c.Kmh / 3.6f;
        // Through the bay and 10 m past it at a steady speed.
        for (float gone = 0; gone < 34 && !Manager().IsGameEnded; gone += speed * FrameSeconds) {
            body.SetVelocity(along * speed + engine::Vector3{0, body.Velocity().y, 0});
            Steps(1);
        }
        EXPECT_EQ(Manager().IsGameEnded, c.Completes) << Truck().ParkingStayTime << " steps counted";
    }
}

TEST_F(ZonesTest, TimeInTheZoneAddsUpOverVisits) {
    Play({});
    Park();
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Truck().ParkingStayTime >= 30; }, 3));
    LeaveParking();
    const int counted = Truck().ParkingStayTime;
    Steps(100);
    EXPECT_EQ(Truck().ParkingStayTime, counted) << "no count outside the zone";
    Park();
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Manager().IsGameEnded; }, 3)) << Truck().ParkingStayTime;
    EXPECT_EQ(Truck().ParkingStayTime, 52);
}

TEST_F(ZonesTest, ATrailerTruckCountsOnlyOnceCoupled) {
    Play({.Truck = 4, .Trailer = 2});
    Park();
    Steps(60);
    EXPECT_EQ(Truck().ParkingStayTime, 0);
    EXPECT_FALSE(Manager().IsGameEnded);
    Truck().IsTrailerAttached = true; // what the coupling sets
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Manager().IsGameEnded; }, 3));
    EXPECT_EQ(Truck().ParkingStayTime, 52);
}

TEST_F(ZonesTest, AGateOpensForARunningTruckOnlyAndClosesWhenItLeaves) {
    Play({});
    AtTheGate();
    Steps(20);
    EXPECT_FALSE(GateOpen()) << "never before the engine starts";
    IntoTheTruck();
    Steps(2);
    EXPECT_TRUE(GateOpen());
    Teleport(Game->Find("Gate0")->GetTransform().Position() -
             Game->Find("Gate0")->GetTransform().Forward() * 30.0f);
    Steps(3);
    EXPECT_FALSE(GateOpen());
}

TEST_F(ZonesTest, AGateWaitsForATrailerTrucksCoupling) {
    Play({.Offroad = true, .Level = 1, .Truck = 4, .Trailer = 2});
    IntoTheTruck();
    AtTheGate();
    Steps(20);
    EXPECT_FALSE(GateOpen()) << "closed before coupling";
    Truck().IsTrailerAttached = true;
    Steps(2);
    EXPECT_TRUE(GateOpen()) << "opens while the truck stays inside";
}

TEST_F(ZonesTest, WaterFailsTheLevelAtOnce) {
    Play({});
    IntoTheTruck();
    LoadCargo();
    Teleport(PlaceOf("Water0"));
    Steps(3);
    EXPECT_TRUE(Manager().IsGameEnded);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_FALSE(Game->IsActive("PlayPanel"));
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("LevelFailPanel"); }, 3));
    EXPECT_EQ(Game->TextOf("LevelFailReasonText"), "The truck drove into the water");
    EXPECT_EQ(Game->AppServices().Vibrations(), std::vector<int>{game::Haptics::WaterMilliseconds});
}

// The buzzes follow the sound switch: off, the plunge and the completion are felt no more.
TEST_F(ZonesTest, WithTheSoundOffNothingBuzzes) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        Play({});
        game::SoundManager::Instance()->UpdateSoundStatus(soundOn ? 1 : 0);
        Park();
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Manager().IsGameEnded; }, 3));
        Teleport(PlaceOf("Water0")); // after the end: the level is over, nothing more to feel
        Steps(3);
        EXPECT_EQ(Game->AppServices().Vibrations(),
                  soundOn ? std::vector<int>{game::Haptics::CompleteMilliseconds} : std::vector<int>{});
    }
}

TEST_F(ZonesTest, ALandslideZoneDropsItsStones) {
    Play({.Level = 2});
    engine::GameObject* stones = Game->FindAny("Stones");
    ASSERT_NE(stones, nullptr);
    EXPECT_FALSE(stones->ActiveSelf());
    engine::Vector3 start = stones->GetTransform().GetChild(0)->Position();
    Teleport(PlaceOf("LandSliding0"));
    Steps(3);
    EXPECT_TRUE(stones->ActiveSelf());
    auto* dust = Game->Find("LandslideDust")->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(dust->ParticleCount(), 0) << "no dust before the stones land";
    Steps(50);
    EXPECT_LT(stones->GetTransform().GetChild(0)->Position().y, start.y - 1) << "they fall";
    Steps(20);
    ASSERT_GT(dust->ParticleCount(), 0) << "dust rises where they land";
    engine::Vector3 under = dust->GetTransform().Position();
    engine::RaycastHit ground;
    ASSERT_TRUE(engine::Physics::Raycast(under + engine::Vector3{0, 20, 0}, {0, -1, 0}, 40, ground,
                                         engine::PhysicsLayers::DefaultRaycastLayers,
                                         engine::TriggerQuery::Ignore));
    EXPECT_NEAR(under.y, ground.Point.y, 2.0f) << "on the ground below the stones";
}

// The completed level's confetti bursts over the parked truck and plays on although the game is
// frozen from that moment until the complete screen covers it.
TEST_F(ZonesTest, CompletionSetsOffConfettiOverTheParkingZone) {
    Play({});
    engine::GameObject& confetti = *Level().ParkingCelebration;
    EXPECT_FALSE(confetti.ActiveSelf());
    Park();
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Manager().IsGameEnded; }, 3));
    EXPECT_EQ(TimeScale(), 0);
    ASSERT_TRUE(confetti.ActiveSelf());
    auto& burst = *confetti.GetComponent<engine::ParticleSystem>();
    EXPECT_GT(burst.ParticleCount(), 100);
    const float from = confetti.GetTransform().Position().y;
    Game->AdvanceSeconds(0.5f);
    float highest = from;
    for (const engine::Particle& p : burst.Particles())
        highest = std::max(highest, burst.WorldPosition(p).y);
    EXPECT_GT(highest, from + 2) << "it flies up over the frozen level";
    EXPECT_LT(std::hypot(confetti.GetTransform().Position().x - PlaceOf("ParkingZone").x,
                         confetti.GetTransform().Position().z - PlaceOf("ParkingZone").z),
              0.1f);
}

// Two pieces of cargo on one hazard start one failure, three seconds of game time after the
// first hit; the countdown stops at the hit.
TEST_F(ZonesTest, TwoCargoPiecesOnOneHazardFailTheLevelOnceAfterThreeSeconds) {
    Play({.Level = 2, .Truck = 2});
    IntoTheTruck();
    LoadCargo();
    auto* hazard = Game->FindComponent<game::LevelFail>();
    ASSERT_NE(hazard, nullptr) << "hill level 2 has a cargo hazard";
    engine::GameObject& first = *Level().Truck2Cargo[0];
    engine::GameObject& second = *Level().Truck2Cargo[1];
    hazard->OnCollisionEnter(first);
    EXPECT_FALSE(Ui().IsTimerRunning());
    EXPECT_FALSE(Game->IsActive("PlayPanel"));
    Game->AdvanceSeconds(1.5f);
    hazard->OnCollisionEnter(second);
    Game->AdvanceSeconds(1.4f);
    EXPECT_FALSE(Manager().IsGameEnded);
    Game->AdvanceSeconds(0.2f);
    EXPECT_TRUE(Manager().IsGameEnded) << "3 s after the first hit";
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("LevelFailPanel"); }, 3));
    EXPECT_EQ(Game->TextOf("LevelFailReasonText"), "The cargo fell off");
}

// The hazard met through the physics, not by calling its handler: the chosen crate's collider,
// part of the truck's body, touches the barrier and the level fails three seconds later.
TEST_F(ZonesTest, ACrateThatTouchesAHazardInThePhysicsFailsTheLevel) {
    Play({.Level = 2, .Truck = 2});
    IntoTheTruck();
    LoadCargo();
    auto* hazard = Game->FindComponent<game::LevelFail>();
    ASSERT_NE(hazard, nullptr);
    engine::Transform& crate = Level().Truck2Cargo[0]->GetTransform();
    engine::Transform& barrier = hazard->GetTransform();
    barrier.SetRotation(crate.Rotation());
    barrier.SetPosition(crate.Position() + engine::Vector3{0, 0.4f, 0}); // across the crate, above the bed
    auto& body = *Truck().GetGameObject().GetComponent<engine::Rigidbody>();
    body.WakeUp(); // a truck that meets a barrier is being driven, not asleep at rest
    Steps(2);
    EXPECT_TRUE(hazard->IsAdShow) << "the crate's collider touched it";
    EXPECT_FALSE(Ui().IsTimerRunning());
    Game->AdvanceSeconds(2.9f);
    EXPECT_FALSE(Manager().IsGameEnded);
    Game->AdvanceSeconds(0.2f);
    EXPECT_TRUE(Manager().IsGameEnded);
}

TEST_F(ZonesTest, OtherObjectsHittingAHazardDoNothing) {
    Play({.Level = 2});
    auto* hazard = Game->FindComponent<game::LevelFail>();
    ASSERT_NE(hazard, nullptr);
    hazard->OnCollisionEnter(Truck().GetGameObject());
    Game->AdvanceSeconds(4);
    EXPECT_FALSE(Manager().IsGameEnded);
    EXPECT_FALSE(hazard->IsAdShow);
}

TEST_F(ZonesTest, TheHazardsWaitCompletesOnlyAfterThePauseEnds) {
    Play({.Level = 2, .Truck = 2});
    IntoTheTruck();
    LoadCargo();
    auto* hazard = Game->FindComponent<game::LevelFail>();
    ASSERT_NE(hazard, nullptr);
    hazard->OnCollisionEnter(*Level().Truck2Cargo[0]);
    Game->AdvanceSeconds(1);
    Ui().OnPauseButtonClicked(); // its button hides with the driving HUD at the hit
    Game->AdvanceSeconds(10);
    EXPECT_FALSE(Manager().IsGameEnded) << "frozen while paused";
    Ui().OnResumeButtonClicked();
    Game->AdvanceSeconds(1.9f);
    EXPECT_FALSE(Manager().IsGameEnded);
    Game->AdvanceSeconds(0.2f);
    EXPECT_TRUE(Manager().IsGameEnded);
}

// A tyre's splash shows while it is in water and hides when it leaves: a probe like the
// tyres' carried out of the level's water sideways, and lifted straight up (as a wheel that
// leaves the water on its suspension).
TEST_F(ZonesTest, ATyresSplashShowsInWaterAndHidesWhenItLeaves) {
    Play({});
    engine::World& world = Game->World();
    engine::GameObject& tyre = world.CreateGameObject("TestTyre");
    tyre.AddComponent<engine::Rigidbody>().UseGravity = false;
    tyre.AddComponent<engine::SphereCollider>(0.5f).IsTrigger = true;
    engine::GameObject& splash = world.CreateGameObject("TestSplash", &tyre.GetTransform());
    splash.SetActive(false);
    tyre.AddComponent<game::WaterParticle>().TireWater = &splash;
    engine::Vector3 water = PlaceOf("Water0");
    for (engine::Vector3 out : {engine::Vector3{0, 0.8f, 40}, engine::Vector3{0, 3.6f, 0}}) {
        tyre.GetTransform().SetPosition(water + engine::Vector3{0, 0.8f, 0});
        Steps(3);
        EXPECT_TRUE(splash.ActiveSelf());
        tyre.GetTransform().SetPosition(water + out);
        Steps(2);
        EXPECT_FALSE(splash.ActiveSelf()) << "out by " << out.y << " up, " << out.z << " along";
    }
}

} // namespace
