// Trailer coupling on the real trucks and trailers: the 0.1 m ray from the truck's coupling
// point, the joint, the 1.5 s positioning with the chase camera backing off, the cargo panel.

#include "LevelFixture.h"

#include "core/Haptics.h"
#include "level/TrailerAttach.h"
#include "level/TrailerAttachPoint.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/render/Camera.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/DrivingInput.h"
#include "vehicles/MobileInput.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleData.h"

namespace {

class CouplingTest : public testsupport::LevelFixture {
protected:
    // The trailer's coupling point that fits this truck.
    game::TrailerAttachPoint& Point() { return *game::TrailerAttachPoint::Instance; }
    engine::GameObject& TrailerObject() {
        return *Level().Trailers[static_cast<size_t>(Level().SelectedTrailer)];
    }
    // Sets the parked trailer so its coupling point's front face is this far behind the truck's.
    void TrailerBehind(float gap) {
        engine::Transform* coupling = Truck().GetTransform().Find("CouplingPoint");
        ASSERT_NE(coupling, nullptr);
        engine::Transform& truck = Truck().GetTransform();
        engine::Vector3 face = coupling->Position() - truck.Forward() * gap;
        engine::Vector3 pointCentre = face - truck.Forward() * 0.15f; // the point is a 0.3 m box
        engine::Transform& trailer = TrailerObject().GetTransform();
        trailer.SetRotation(truck.Rotation());
        trailer.SetPosition(pointCentre - (trailer.Rotation() * Point().GetTransform().LocalPosition));
    }
    bool Coupled() { return Truck().IsTrailerAttached; }
};

struct Pair {
    int Truck, Trailer;
};

class CouplingRay : public CouplingTest, public ::testing::WithParamInterface<Pair> {};

TEST_P(CouplingRay, ReachesPointNineButNotPointElevenCentimetresBehind) {
    for (float gap : {0.11f, 0.09f}) {
        SCOPED_TRACE(gap);
        Play({.Offroad = true, .Truck = GetParam().Truck, .Trailer = GetParam().Trailer});
        Steps(60); // the truck settles on its wheels
        TrailerBehind(gap);
        Steps(2);
        EXPECT_EQ(Coupled(), gap < 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(TrucksAndTrailers, CouplingRay,
                         ::testing::Values(Pair{3, 1}, Pair{3, 2}, Pair{3, 3}, Pair{4, 1}, Pair{4, 2},
                                           Pair{4, 3}, Pair{5, 1}, Pair{5, 2}, Pair{5, 3}));

TEST_F(CouplingTest, ARayOnAColliderWithAnotherTagCouplesNothing) {
    Play({.Offroad = true, .Truck = 4, .Trailer = 1});
    Steps(60);
    Point().GetGameObject().Tag = "Untagged"; // as the trailer's body is
    TrailerBehind(0.05f);
    Steps(20);
    EXPECT_FALSE(Coupled());
}

TEST_F(CouplingTest, CouplingJoinsTheTrailerAndPositionsItAfterOneAndAHalfSeconds) {
    Play({.Offroad = true, .Truck = 4, .Trailer = 2});
    IntoTheTruck();
    Steps(60);
    auto* camera = Level().DrivingCamera->GetGameObject().GetComponent<game::ChaseCamera>();
    const float soloDistance = camera->TpsDistance;
    game::TrailerAttachPoint& point = Point();
    engine::Ref<engine::GameObject> pointObject = &point.GetGameObject();
    TrailerBehind(0.05f);
    Steps(2);
    ASSERT_TRUE(Coupled());
    EXPECT_EQ(Game->AppServices().Vibrations(), std::vector<int>{game::Haptics::CouplingMilliseconds});
    engine::GameObject& trailer = TrailerObject();
    EXPECT_EQ(&trailer.GetTransform().Parent()->GetGameObject(), &Truck().GetGameObject());
    EXPECT_EQ(trailer.GetComponent<engine::ConfigurableJoint>()->ConnectedBody.Get(),
              Truck().Truck()->Body());
    EXPECT_EQ(trailer.GetComponent<engine::Rigidbody>()->Constraints, engine::RigidbodyConstraints::None);
    EXPECT_TRUE(trailer.GetComponent<game::TrailerController>()->IsEnabled());
    EXPECT_EQ(Truck().Truck()->Trailer(), trailer.GetComponent<game::TrailerController>());
    EXPECT_FALSE(Game->IsActive("PickPoint"));
    EXPECT_FALSE(Truck().GetTransform().Find("CouplingPoint")->GetGameObject().ActiveSelf())
        << "the check is over";
    Game->AdvanceSeconds(1.4f);
    EXPECT_FLOAT_EQ(camera->TpsDistance, soloDistance) << "the solo view until the delay ends";
    EXPECT_FALSE(Game->IsActive("CargoSelectionPanel3"));
    Game->AdvanceSeconds(0.2f);
    EXPECT_GT(camera->TpsDistance, soloDistance);
    EXPECT_TRUE(Game->IsActive("CargoSelectionPanel3"));
    EXPECT_FALSE(pointObject->ActiveSelf());
    EXPECT_FALSE(trailer.GetComponent<engine::ConfigurableJoint>()->AutoConfigureConnectedAnchor);
}

TEST_F(CouplingTest, APauseWithinTheDelayPutsThePositioningOffUntilResumed) {
    Play({.Offroad = true, .Truck = 3, .Trailer = 1});
    IntoTheTruck();
    Steps(60);
    TrailerBehind(0.05f);
    Steps(2);
    ASSERT_TRUE(Coupled());
    Ui().OnPauseButtonClicked();
    Game->AdvanceSeconds(5);
    EXPECT_FALSE(Game->IsActive("CargoSelectionPanel1"));
    Ui().OnResumeButtonClicked();
    Game->AdvanceSeconds(1.6f);
    EXPECT_TRUE(Game->IsActive("CargoSelectionPanel1"));
}

// A player backs onto the trailer at full reverse throttle, lets go at the clunk, and the rig
// stops there: the trailer's own brakes hold until it is positioned (without them the truck
// shoved the free trailer about 7 m on, off the edge of the ground on offroad 1), and once
// positioned the trailer follows the truck away.
class BackingOntoTheTrailer : public CouplingTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackingOntoTheTrailer, AtFullReverseStopsTheRigAtTheClunkAndThenPullsAway) {
    Play({.Offroad = true, .Level = 1, .Truck = 3, .Trailer = GetParam()});
    IntoTheTruck();
    TrailerBehind(5.0f); // straight behind: the player reverses without steering
    auto& keys = Game->World().Service<game::DrivingInput>();
    auto& lever = Game->World().Service<game::MobileInput>().Gear;
    auto along = [this] { return Truck().GetTransform().Position().z; }; // the start faces +z
    lever.SetValue(1);                                                   // reverse
    keys.SetKey(game::DrivingKey::W, true);
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Coupled(); }, 10));
    keys.SetKey(game::DrivingKey::W, false);
    const float clunk = along();
    Game->AdvanceSeconds(2); // past the 1.5 s positioning
    EXPECT_LT(clunk - along(), 2.0f) << "metres the rig rolled on after coupling";
    EXPECT_FALSE(Point().TrailerComponent->ParkingBrake) << "released once positioned";
    LoadCargo();
    lever.SetValue(0); // drive
    keys.SetKey(game::DrivingKey::W, true);
    const float from = along();
    Game->AdvanceSeconds(6);
    EXPECT_GT(along() - from, 15.0f) << "metres pulled in 6 s";
}

INSTANTIATE_TEST_SUITE_P(EachTrailer, BackingOntoTheTrailer, ::testing::Values(1, 2, 3));

} // namespace
