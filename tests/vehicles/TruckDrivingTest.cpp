#include "DrivingFixture.h"

#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/VehicleBuilder.h"

#include <set>

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using game::ChaseCamera;
using game::GearPosition;
using game::TruckController;
using game::TruckSettings;
using game::VehicleData;
using testsupport::DrivingFixture;

namespace {

constexpr float Kmh = 1.0f / 3.6f;

class TruckDrivingTest : public DrivingFixture {
protected:
    void SetUp() override { StaticBox("Ground", {0, -0.5f, 0}, {3000, 1, 3000}); }
};

class EachTruck : public TruckDrivingTest, public ::testing::WithParamInterface<int> {};

TEST_P(EachTruck, ReachesFiftyOnTheFlatWithinTenSeconds) {
    TruckController& truck = Truck(GetParam());
    truck.StartEngine();
    Steps(50);
    float seconds = DriveUntil(
        truck, Pedals(1, 0), [&] { return truck.SpeedKmh() >= 50; }, 10);
    ASSERT_GT(seconds, 0) << "never reached 50 km/h";
    // No faster than the first gear's peak force could push the bare truck.
    const TruckSettings& settings = VehicleData::Truck(GetParam());
    EXPECT_GE(seconds, settings.Mass * 50 * Kmh / truck.Gearbox().PeakForce());
    EXPECT_GT(truck.CurrentGear(), 0) << "the gearbox shifts up on the way";
    EXPECT_NEAR(truck.GetTransform().Position().x, 0.0f, 0.5f) << "runs straight";
}

TEST_P(EachTruck, StopsFromFiftyWithinTheBrakingDistance) {
    TruckController& truck = Truck(GetParam());
    truck.StartEngine();
    Steps(50);
    ASSERT_GT(DriveUntil(
                  truck, Pedals(1, 0), [&] { return truck.SpeedKmh() >= 50; }, 15),
              0);
    float v = truck.SpeedKmh() * Kmh;
    float start = truck.GetTransform().Position().z;
    ASSERT_GT(DriveUntil(
                  truck, Pedals(0, 1), [&] { return truck.SpeedKmh() < 0.5f; }, 10),
              0);
    float distance = truck.GetTransform().Position().z - start;
    // Every wheel braking at the full brake force gives the shortest stop: d = v^2 / (2 a), with
    // a = force * wheels / mass. Weight moving to the front axle and tyres at their grip make
    // it longer, but by less than a quarter.
    const TruckSettings& settings = VehicleData::Truck(GetParam());
    float decel = settings.BrakeForce * static_cast<float>(settings.Axles.size() * 2) / settings.Mass;
    float closedForm = v * v / (2 * decel);
    EXPECT_GE(distance, 0.95f * closedForm);
    EXPECT_LE(distance, 1.25f * closedForm);
    EXPECT_LT(distance, 25.0f);
}

// A steer key is all or nothing: slow, it still turns to full lock for hairpins; at 60 km/h held
// down it turns the truck as tight as the tyres hold (yaw rate times speed, the sideways
// acceleration, near KeySteerGrip), where full lock asked for about 1.6 g and slid.
TEST_P(EachTruck, AHeldSteerKeyTurnsFullyWhenSlowAndNoTighterThanTheTyresHoldAtSpeed) {
    TruckController& truck = Truck(GetParam(), {0, 0, -1400});
    truck.StartEngine();
    Steps(50);
    auto key = Pedals(0.2f, 0, 1);
    key.SteerIsDigital = true;
    ASSERT_GT(DriveUntil(
                  truck, Pedals(1, 0), [&] { return truck.SpeedKmh() >= 15; }, 10),
              0);
    DriveUntil(
        truck, key, [] { return false; }, 1);
    EXPECT_EQ(truck.AppliedControls().Steer, 1.0f) << "full lock at 15 km/h";
    DriveUntil(
        truck, Pedals(1, 0), [&] { return truck.SpeedKmh() >= 60; }, 30);
    DriveUntil(
        truck, Pedals(0.5f, 0), [] { return false; }, 1.5f); // straight again
    key.Throttle = 0.5f;
    DriveUntil(
        truck, key, [] { return false; }, 1.5f);
    const float yawBefore = Yaw(truck.GetTransform());
    DriveUntil(
        truck, key, [] { return false; }, 1);
    const float yawRate = (Yaw(truck.GetTransform()) - yawBefore) * 3.14159265f / 180.0f; // rad/s
    const float sideways = yawRate * truck.SpeedKmh() * Kmh;
    const float grip = VehicleData::Truck(GetParam()).KeySteerGrip;
    EXPECT_GT(sideways, 0.7f * grip) << "still turns: m/s² at " << truck.SpeedKmh() << " km/h";
    EXPECT_LT(sideways, 1.25f * grip) << "m/s² at " << truck.SpeedKmh() << " km/h";
}

// The trucks steer as their data says: a heavier one turns its wheels in more slowly, from a key or
// a stick, and at speed turns them less far.
TEST_F(TruckDrivingTest, AHeavierTruckSteersSlowerAndWithLessLockAtSpeed) {
    struct Reading {
        float Mass = 0, KeyAfter = 0, StickAfter = 0, LockAt70 = 0;
    };
    std::vector<Reading> readings;
    for (int id = 1; id <= 5; ++id) {
        TruckController& truck = Truck(id, {static_cast<float>(id) * 40, 0, -1400});
        truck.StartEngine();
        Steps(50);
        Reading r;
        r.Mass = VehicleData::Truck(id).Mass;
        auto key = Pedals(0, 1, 1);
        key.SteerIsDigital = true;
        DriveUntil(
            truck, key, [] { return false; }, 0.2f);
        r.KeyAfter = truck.AppliedControls().Steer;
        DriveUntil(
            truck, Pedals(0, 1, 0), [] { return false; }, 1);
        DriveUntil(
            truck, Pedals(0, 1, 1), [] { return false; }, 0.06f);
        r.StickAfter = truck.AppliedControls().Steer;
        r.LockAt70 = truck.SteerLock(70);
        readings.push_back(r);
    }
    for (const Reading& heavier : readings)
        for (const Reading& lighter : readings) {
            if (heavier.Mass <= lighter.Mass) continue;
            EXPECT_LE(heavier.KeyAfter, lighter.KeyAfter) << heavier.Mass << " kg against " << lighter.Mass;
            EXPECT_LE(heavier.StickAfter, lighter.StickAfter)
                << heavier.Mass << " kg against " << lighter.Mass;
            EXPECT_LE(heavier.LockAt70, lighter.LockAt70) << heavier.Mass << " kg against " << lighter.Mass;
        }
    const Reading &lightest = readings.front(), &heaviest = readings.back();
    EXPECT_LT(heaviest.KeyAfter, lightest.KeyAfter * 0.85f);
    EXPECT_LT(heaviest.StickAfter, lightest.StickAfter * 0.85f);
    EXPECT_LT(heaviest.LockAt70, lightest.LockAt70 - 2);
}

INSTANTIATE_TEST_SUITE_P(Trucks, EachTruck, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "Truck" + std::to_string(info.param); });

// A straight 15 % grade (8.53 degrees) rising along +z from z = 0.
class GradeTest : public DrivingFixture {
protected:
    static constexpr float Grade = 0.15f;
    float Angle = std::atan(Grade) * 180.0f / 3.14159265f;
    void SetUp() override {
        StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
        engine::GameObject& slope = StaticBox("Slope", {}, {20, 1, 200});
        Quaternion tilt = Quaternion::AngleAxis(-Angle, Vector3::Right());
        slope.GetTransform().LocalRotation = tilt;
        slope.GetTransform().LocalPosition = tilt * Vector3{0, -0.5f, 100};
    }
    TruckController& TruckOnSlope(int id, float along) {
        Vector3 at = Quaternion::AngleAxis(-Angle, Vector3::Right()) * Vector3{0, 0, along};
        TruckController& truck = Truck(id, at);
        truck.GetTransform().LocalRotation = Quaternion::AngleAxis(-Angle, Vector3::Right());
        truck.StartEngine();
        return truck;
    }
};

TEST_F(GradeTest, LoadedTruckStartsAndClimbsFromStandstill) {
    for (int id : {2, 5}) {
        TruckController& truck = TruckOnSlope(id, 30.0f + 0 * id);
        truck.GetTransform().LocalPosition.x = id == 2 ? -5.0f : 5.0f;
        Steps(50);
        float start = truck.GetTransform().Position().y;
        DriveUntil(
            truck, Pedals(1, 0), [] { return false; }, 15);
        float climbed = truck.GetTransform().Position().y - start;
        // 15 s on the grade: at least 100 m along it, 15 m up.
        EXPECT_GT(climbed, 15.0f) << "truck " << id;
        EXPECT_GT(truck.SpeedKmh(), 25.0f) << "truck " << id;
        truck.GetGameObject().SetActive(false);
    }
}

TEST_F(GradeTest, ParkedTruckHoldsOnTheGrade) {
    TruckController& truck = TruckOnSlope(1, 30.0f);
    Steps(50);
    Vector3 before = truck.GetTransform().Position();
    DriveUntil(
        truck, Pedals(0, 0), [] { return false; }, 10);
    EXPECT_LT(Vector3::Distance(truck.GetTransform().Position(), before), 0.5f);
    EXPECT_LT(std::fabs(truck.SpeedKmh()), 0.5f) << "creeps at most, never runs away";
}

TEST_F(TruckDrivingTest, AutomaticGearboxReversesWhenTheBrakeIsHeldAtAStandstill) {
    TruckController& truck = Truck(1);
    truck.StartEngine();
    Steps(50);
    DriveUntil(
        truck, Pedals(0, 1), [] { return false; }, 8);
    EXPECT_EQ(truck.CurrentGear(), game::Drivetrain::ReverseGear);
    EXPECT_LT(truck.GetTransform().Position().z, -10.0f);
    EXPECT_GE(truck.SpeedKmh(), -VehicleData::Truck(1).ReverseMaxSpeedKmh - 1.0f)
        << "reverse speed is capped";
    // The accelerator at a standstill engages the first gear again.
    DriveUntil(
        truck, Pedals(1, 0), [&] { return truck.SpeedKmh() > 5; }, 10);
    EXPECT_EQ(truck.CurrentGear(), 0);
}

TEST_F(TruckDrivingTest, GearLeverPicksDriveNeutralAndReverse) {
    TruckController& truck = Truck(3);
    truck.StartEngine();
    Steps(50);
    truck.ApplyGearPosition(GearPosition::Reverse);
    EXPECT_TRUE(truck.SemiAutomaticGear);
    DriveUntil(
        truck, Pedals(0.6f, 0), [] { return false; }, 5);
    EXPECT_LT(truck.GetTransform().Position().z, -5.0f);
    EXPECT_LT(truck.SpeedKmh(), -5.0f);

    truck.ApplyGearPosition(GearPosition::Neutral);
    DriveUntil(
        truck, Pedals(0, 1), [&] { return std::fabs(truck.SpeedKmh()) < 0.5f; }, 5);
    float z = truck.GetTransform().Position().z;
    DriveUntil(
        truck, Pedals(1, 0), [] { return false; }, 3);
    EXPECT_NEAR(truck.GetTransform().Position().z, z, 0.2f) << "nothing drives in neutral";
    EXPECT_GT(truck.EngineRpm(), 2000.0f) << "the engine revs freely";

    truck.ApplyGearPosition(GearPosition::Drive);
    EXPECT_FALSE(truck.NeutralGear);
    DriveUntil(
        truck, Pedals(1, 0), [] { return false; }, 3);
    EXPECT_GT(truck.SpeedKmh(), 15.0f);
}

TEST_F(TruckDrivingTest, NothingDrivesWithTheEngineOffOrTheGameFrozen) {
    TruckController& truck = Truck(1);
    Steps(50);
    DriveUntil(
        truck, Pedals(1, 0), [] { return false; }, 3);
    EXPECT_NEAR(truck.GetTransform().Position().z, 0.0f, 0.05f);
    EXPECT_EQ(truck.EngineSoundVolume(), 0.0f);

    truck.StartEngine();
    DriveUntil(
        truck, Pedals(1, 0), [] { return false; }, 2);
    Vector3 moving = truck.GetTransform().Position();
    engine::Time::SetScale(0);
    DriveUntil(
        truck, Pedals(1, 0), [] { return false; }, 2);
    EXPECT_EQ(truck.GetTransform().Position(), moving);
    engine::Time::SetScale(1);
}

TEST_F(TruckDrivingTest, SteeringRightTurnsRightAndKeysEaseInSlowerAtSpeed) {
    TruckController& truck = Truck(1);
    truck.StartEngine();
    Steps(50);
    auto keys = Pedals(0, 0, 1);
    keys.SteerIsDigital = true;
    DriveUntil(
        truck, keys, [] { return false; }, 0.1f);
    float eased = truck.AppliedControls().Steer;
    EXPECT_NEAR(eased, VehicleData::Truck(1).SteerRate * 0.1f, 0.05f);
    DriveUntil(
        truck, keys, [] { return false; }, 1);
    EXPECT_EQ(truck.AppliedControls().Steer, 1.0f);

    DriveUntil(
        truck, Pedals(1, 0), [&] { return truck.SpeedKmh() > 60; }, 20);
    DriveUntil(
        truck, Pedals(0.3f, 0), [] { return false; }, 1); // straight again
    keys.Throttle = 0.3f;
    DriveUntil(
        truck, keys, [] { return false; }, 0.1f);
    EXPECT_LT(truck.AppliedControls().Steer, eased * 0.7f);
    DriveUntil(
        truck, keys, [] { return false; }, 2);
    EXPECT_GT(Yaw(truck.GetTransform()), 10.0f);
}

TEST_F(TruckDrivingTest, EngineSoundFollowsTheRevs) {
    TruckController& truck = Truck(1);
    truck.StartEngine();
    Steps(10);
    float idle = truck.EngineSoundPitch();
    EXPECT_NEAR(idle, 0.6f, 0.01f);
    DriveUntil(
        truck, Pedals(1, 0), [&] { return truck.EngineRpm() > 2000; }, 5);
    EXPECT_GT(truck.EngineSoundPitch(), idle + 0.6f);
    EXPECT_NEAR(truck.EngineSoundVolume(), 1.0f, 1e-4f);
}

TEST_F(TruckDrivingTest, IndicatorsBlinkOnTheirSide) {
    TruckController& truck = Truck(1);
    truck.SetIndicators(TruckController::Indicators::Left);
    int leftLit = 0, rightLit = 0;
    for (int frame = 0; frame < 200; ++frame) { // five blinks of 0.8 s
        Steps(1);
        leftLit += truck.IndicatorLit(true);
        rightLit += truck.IndicatorLit(false);
    }
    EXPECT_NEAR(leftLit, 100, 2); // half of the time
    EXPECT_EQ(rightLit, 0);
    EXPECT_EQ(truck.LeftIndicatorLamps->ActiveSelf(), truck.IndicatorLit(true));
    truck.SetIndicators(TruckController::Indicators::All);
    Steps(1);
    EXPECT_EQ(truck.IndicatorLit(true), truck.IndicatorLit(false));
}

} // namespace

namespace {

TEST_F(TruckDrivingTest, ADrivenTruckNeverSleepsAParkedOneMay) {
    TruckController& truck = Truck(1);
    truck.StartEngine();
    // Standing on the brake with the wheel turned: at rest long enough for Bullet to put a body
    // to sleep, were it allowed.
    truck.DirectControls = Pedals(0, 1, 1);
    Steps(400);
    EXPECT_FALSE(truck.Body()->IsSleeping()) << "the driver's hands keep the chassis awake";
    truck.StopEngine();
    truck.DirectControls = Pedals(0, 1);
    Steps(400);
    EXPECT_TRUE(truck.Body()->IsSleeping()) << "parked, the truck rests like any body";
    truck.StartEngine();
    truck.DirectControls = Pedals(1, 0);
    Steps(100);
    EXPECT_FALSE(truck.Body()->IsSleeping());
    EXPECT_GT(truck.SpeedKmh(), 5.0f) << "it wakes to the pedals and drives off";
}

} // namespace

namespace {

// A truck left parked out of the level holds no vertices; shown, its parts are made, and parts of
// one shape (its wheels) share one mesh, drawn in one call.
TEST_F(TruckDrivingTest, ATrucksPartsAreMadeWhenShownAndItsWheelsShareOneMesh) {
    World.BeginBuild(); // as a scene is built: parked before anything wakes
    engine::GameObject& parked = game::VehicleBuilder::BuildTruck(World, VehicleData::Truck(4), "Parked");
    parked.SetActive(false);
    World.EndBuild();
    engine::GameObject& shown = game::VehicleBuilder::BuildTruck(World, VehicleData::Truck(4), "Shown");
    auto tyres = [](engine::GameObject& truck) {
        std::vector<const engine::MeshRenderer*> found;
        for (engine::Transform* part : truck.GetTransform().GetChildren())
            if (part->GetGameObject().Name.rfind("Wheel", 0) == 0)
                found.push_back(part->Find("Tyre")->GetGameObject().GetComponent<engine::MeshRenderer>());
        return found;
    };
    const std::vector<const engine::MeshRenderer*> seen = tyres(shown);
    ASSERT_GE(seen.size(), 4u);
    for (const engine::MeshRenderer* tyre : tyres(parked))
        EXPECT_EQ(tyre->MeshData, nullptr);
    std::set<const engine::Mesh*> meshes;
    for (const engine::MeshRenderer* tyre : seen) {
        ASSERT_NE(tyre->MeshData, nullptr);
        EXPECT_FALSE(tyre->MeshData->Vertices.empty());
        meshes.insert(tyre->MeshData.get());
    }
    EXPECT_LT(meshes.size(), seen.size()) << "tyres of one size share a mesh";
    parked.SetActive(true);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(tyres(parked)[i]->MeshData, seen[i]->MeshData) << "the same shape and size";
}

} // namespace

// Pulling away through the gears the drive is cut at every change: the truck's speed jolts. The
// chase camera takes the jolts up smoothly: its own speed changes, step to step, far less than
// the truck's do, and it stays at its distance behind the truck.
TEST_F(TruckDrivingTest, TheChaseCameraEasesThroughTheGearChanges) {
    TruckController& truck = Truck(1);
    truck.StartEngine();
    GameObject& eye = World.CreateGameObject("Camera");
    auto& camera = eye.AddComponent<ChaseCamera>();
    camera.SetTarget(&truck);
    Steps(50);
    truck.DirectControls = Pedals(1, 0);
    // Per object: its last place and speed along the road, its last change of speed, and the
    // largest jolt (the change of that change from one step to the next, m/s per step).
    struct Motion {
        float Last = 0, Speed = 0, Change = 0, Jolt = 0;
        void Add(float z, int step) {
            const float speed = (z - Last) / Step, change = speed - Speed;
            if (step > 2) Jolt = std::max(Jolt, std::fabs(change - Change));
            Last = z, Speed = speed, Change = change;
        }
    } body{truck.GetTransform().Position().z}, view{eye.GetTransform().Position().z};
    float farthest = 0;
    const int firstGear = truck.CurrentGear();
    for (int step = 0; step < 50 * 15; ++step) {
        Steps(1);
        body.Add(truck.GetTransform().Position().z, step);
        view.Add(eye.GetTransform().Position().z, step);
        farthest = std::max(farthest, std::fabs(body.Last - view.Last - camera.TpsDistance));
    }
    ASSERT_GT(truck.CurrentGear(), firstGear + 1) << "the truck went through gear changes";
    EXPECT_LT(view.Jolt, body.Jolt * 0.3f) << "m/s per step, step to step";
    EXPECT_LT(farthest, 3.0f) << "metres off its distance behind the truck";
}
