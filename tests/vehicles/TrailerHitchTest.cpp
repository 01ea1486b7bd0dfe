/*
 * Tests coupling a truck to a parked trailer and towing it, in simulated physics. A test component
 * on the truck's coupling point looks for the trailer in fixed steps and, on a hit, changes the
 * trailer from frozen to towed. The fixture parks the trailer in the state that the component
 * undoes, so the two must change together. One test checks the reach of the ray; the other
 * reverses, couples, pulls away and turns, gathering the worst values along the way.
 */
#include "DrivingFixture.h"

#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"

#include <cmath>

using engine::ConfigurableJoint;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;
using game::GearPosition;
using game::TrailerController;
using game::TruckController;
using game::VehicleBuilder;
using game::VehicleData;
using testsupport::DrivingFixture;

namespace {

// What the game's coupling does, on the truck's coupling point: a short ray backwards each
// step; on a hit of a collider tagged "Trailer" the trailer is joined, released and towed.
class Coupler : public engine::Component {
public:
    engine::Ref<TruckController> Truck;
    float RayCastDistance = 0.1f;
    // Set at the moment of coupling and also the mark that it has happened: once it is not null,
    // FixedUpdate does nothing more.
    GameObject* Trailer = nullptr;
    float HitDistance = -1;

protected:
    void FixedUpdate() override {
        if (Trailer) return;
        engine::RaycastHit hit;
        const engine::Transform& t = GetTransform();
        if (!engine::Physics::Raycast(t.Position(), -t.Forward(), RayCastDistance, hit) ||
            hit.HitObject->Tag != VehicleBuilder::TrailerTag)
            return;
        HitDistance = hit.Distance;
        // The ray hits a part of the trailer, while the body, joint and controller sit on its
        // root. The root has to be taken before SetParent below, after which the topmost object
        // would be the truck.
        Trailer = &hit.HitObject->GetTransform().Root().GetGameObject();
        Trailer->GetComponent<ConfigurableJoint>()->ConnectedBody = Truck->Body();
        Trailer->GetComponent<Rigidbody>()->Constraints = engine::RigidbodyConstraints::None;
        auto* trailer = Trailer->GetComponent<TrailerController>();
        trailer->WheelColliders->SetActive(true);
        trailer->SetEnabled(true);
        Trailer->GetTransform().SetParent(&Truck->GetTransform(), true);
        Truck->SetTrailer(trailer);
    }
};

class TrailerHitchTest : public DrivingFixture {
protected:
    // The box is 1 m thick with its centre at -0.5, which puts the driving surface at y = 0.
    void SetUp() override { StaticBox("Ground", {0, -0.5f, 0}, {1000, 1, 1000}); }

    // Trailer 1 parked with its kingpin's coupling box at z = kingpinFace.
    GameObject& ParkedTrailer(float originZ) {
        GameObject& trailer = VehicleBuilder::BuildTrailer(World, VehicleData::Trailer(1), "Trailer1");
        trailer.GetTransform().LocalPosition = {0, 0, originZ};
        trailer.GetComponent<Rigidbody>()->Constraints = engine::RigidbodyConstraints::FreezeAll;
        auto* controller = trailer.GetComponent<TrailerController>();
        controller->SetEnabled(false);
        controller->WheelColliders->SetActive(false);
        return trailer;
    }
    // The face of the coupling box lies 0.15 in front of the kingpin. The sum runs along the
    // world's z, so it holds for a trailer that has not been turned.
    static float FrontFaceZ(const GameObject& trailer) {
        return trailer.GetTransform().Position().z + VehicleData::Trailer(1).Kingpin.z + 0.15f;
    }
    Coupler& CouplerOn(TruckController& truck) {
        auto* point = truck.GetTransform().Find(VehicleBuilder::CouplingPointName);
        auto& coupler = point->GetGameObject().AddComponent<Coupler>();
        coupler.Truck = &truck;
        return coupler;
    }
    static bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
    // Throttle or brake to hold a speed (km/h, negative backwards), steering as asked.
    game::VehicleControls Cruise(const TruckController& truck, float kmh, float steer) {
        // Sizes are compared, without signs, because the gear decides the direction: -3 in reverse
        // works like 3 forwards. For a target of 20, a speed of 10 gives full throttle (10 * 0.3,
        // capped at 1), 19 gives 0.3, 21 rolls freely and 23 brakes at 0.3.
        float error = std::fabs(kmh) - std::fabs(truck.SpeedKmh());
        return Pedals(error > 0 ? std::min(1.0f, error * 0.3f) : 0, error < -2 ? 0.3f : 0, steer);
    }
};

TEST_F(TrailerHitchTest, ShortRayCouplesJustInsideItsLengthOnly) {
    struct Case {
        float Gap;
        bool Couples;
    };
    // One centimetre to either side of the 0.1 ray length.
    for (Case c : {Case{0.09f, true}, Case{0.11f, false}}) {
        GameObject& trailer = ParkedTrailer(0);
        float couplingZ = VehicleData::Truck(3).CouplingPoint.z;
        // Taking the coupling point's own offset off the truck's place leaves that point exactly
        // the gap in front of the trailer's face.
        TruckController& truck = Truck(3, {0, 0, FrontFaceZ(trailer) + c.Gap - couplingZ});
        Coupler& coupler = CouplerOn(truck);
        Steps(25);
        EXPECT_EQ(coupler.Trailer != nullptr, c.Couples) << "gap " << c.Gap;
        if (c.Couples) {
            EXPECT_NEAR(coupler.HitDistance, c.Gap, 0.005f);
        }
        // Both must go before the next case, which parks its own trailer in the same place; a
        // leftover one could be hit instead.
        World.Destroy(truck.GetGameObject());
        World.Destroy(trailer);
        Steps(1);
    }
}

TEST_F(TrailerHitchTest, ReversedOntoTheTrailerCouplesAndTowsItStablyThroughATurn) {
    GameObject& trailer = ParkedTrailer(-8.3f);
    TruckController& truck = Truck(3);
    Coupler& coupler = CouplerOn(truck);
    truck.StartEngine();
    truck.ApplyGearPosition(GearPosition::Reverse);
    Steps(25);
    Vector3 parked = trailer.GetTransform().Position();

    // Slowly backwards until the ray finds the trailer's coupling point.
    float seconds = DriveUntil(
        truck, Cruise(truck, -3, 0),
        [&] {
            // DriveUntil sets the controls once, but calls this condition before every step, so
            // the throttle is worked out afresh here to hold the speed.
            truck.DirectControls = Cruise(truck, -3, 0);
            return coupler.Trailer != nullptr;
        },
        20);
    // A negative time means the limit ran out; 0 would mean it had coupled before driving at all.
    ASSERT_GT(seconds, 0) << "never coupled";
    EXPECT_EQ(coupler.Trailer, &trailer);
    EXPECT_LE(coupler.HitDistance, 0.1f);
    EXPECT_LT(Vector3::Distance(trailer.GetTransform().Position(), parked), 0.01f)
        << "held still until coupled";

    // After 1.5 s the game fixes the towing anchor and stops the trailer.
    DriveUntil(
        truck, Pedals(0, 1), [] { return false; }, 1.5f);
    auto& joint = *trailer.GetComponent<ConfigurableJoint>();
    // Turned off before the anchor is set, so that the joint keeps the value given by hand.
    joint.AutoConfigureConnectedAnchor = false;
    joint.ConnectedAnchor = VehicleData::Truck(3).CouplingPoint + Vector3{0, 0, -0.25f};
    trailer.GetComponent<Rigidbody>()->SetVelocity({});
    trailer.GetComponent<Rigidbody>()->SetAngularVelocity({});
    Steps(50);

    // Forward to 20 km/h, then a right turn of 90 degrees at that speed.
    truck.ApplyGearPosition(GearPosition::Drive);
    float worstGap = 0, lowestUp = 1, fastest = 0;
    // Kept apart from the extremes because std::min and std::max, called in this order, pass over
    // a NaN: the comparison is false and the old value stays.
    bool finite = true;
    auto watch = [&] {
        for (GameObject* o : {&truck.GetGameObject(), &trailer}) {
            finite = finite && Finite(o->GetTransform().Position());
            lowestUp = std::min(lowestUp, o->GetTransform().Up().y);
            fastest = std::max(fastest, o->GetComponent<Rigidbody>()->Velocity().Length());
        }
        // The two anchors are the same point seen from each body, so their distance is how far the
        // joint has been pulled apart.
        worstGap = std::max(worstGap, Vector3::Distance(joint.AnchorWorld(), joint.ConnectedAnchorWorld()));
    };
    DriveUntil(
        truck, {},
        [&] {
            watch();
            truck.DirectControls = Cruise(truck, 20, 0);
            return truck.SpeedKmh() > 19.5f;
        },
        20);
    EXPECT_GT(truck.SpeedKmh(), 19.0f);
    // Yaw lies between -180 and 180. The truck has driven straight from yaw 0, so a quarter turn
    // ends near 90 and the difference does not wrap.
    float startYaw = Yaw(truck.GetTransform());
    float turned = DriveUntil(
        truck, {},
        [&] {
            watch();
            truck.DirectControls = Cruise(truck, 20, 0.6f);
            return Yaw(truck.GetTransform()) - startYaw >= 90;
        },
        30);
    EXPECT_GT(turned, 0) << "never completed the turn";
    // The condition is never true, so this runs its full 5 s and the result is ignored. The
    // straight stretch gives the trailer time to swing in behind the truck before their headings
    // are compared.
    DriveUntil(
        truck, {},
        [&] {
            watch();
            truck.DirectControls = Cruise(truck, 20, 0);
            return false;
        },
        5);

    EXPECT_TRUE(finite);
    EXPECT_LT(worstGap, 0.05f) << "hitch gap";
    // An upward part of 0.9 is a lean of about 26 degrees.
    EXPECT_GT(lowestUp, 0.9f) << "nothing rolled over";
    // 20 km/h is about 5.6 m/s, so 10 leaves room for swinging but not for a body thrown by the
    // joint.
    EXPECT_LT(fastest, 10.0f) << "nothing flew off (m/s)";
    float trailerYaw = Yaw(trailer.GetTransform());
    EXPECT_NEAR(trailerYaw, Yaw(truck.GetTransform()), 15.0f)
        << "the trailer follows the truck out of the turn";
    EXPECT_NEAR(trailer.GetTransform().Position().y, 0.0f, 0.2f);
}

} // namespace
