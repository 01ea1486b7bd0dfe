// The coupling cue of the driving view on the real trucks and trailers: what it reads for
// placements of the trailer, when it shows and goes, the camera looking back at the trailer,
// the coupled message and sound once, and that following its advice couples the trailer.

#include "LevelFixture.h"

#include "level/CouplingCue.h"
#include "level/CouplingGuide.h"
#include "level/TrailerAttachPoint.h"

#include "platform/audio/SoundLevel.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/MobileInput.h"
#include "vehicles/TruckController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using engine::Vector3;

class CouplingCueTest : public testsupport::LevelFixture {
protected:
    void Start(int truck = 4, int trailer = 2) {
        Play({.Offroad = true, .Truck = truck, .Trailer = trailer});
        IntoTheTruck();
        Game->AdvanceSeconds(3.1f); // the truck settles on its wheels; the coupling instruction goes
    }
    game::CouplingCue& Cue() { return *Game->World().FindObjectOfType<game::CouplingCue>(true); }
    game::CouplingGuide& Guide() { return *Game->World().FindObjectOfType<game::CouplingGuide>(true); }
    game::ChaseCamera& Chase() {
        return *Level().DrivingCamera->GetGameObject().GetComponent<game::ChaseCamera>();
    }
    std::string Label(const char* name) {
        return Game->World().FindIncludingInactive(name)->GetComponent<engine::Text>()->GetText();
    }
    // Sets the parked trailer so that its coupling point's front face lies gap metres behind the
    // truck's coupling point and sideways metres to the truck's right, the trailer turned by
    // angle degrees (to the right above 0) about its point.
    void PlaceTrailer(float gap, float sideways, float angle) {
        engine::Transform& hitch =
            Truck().GetTransform().Find("CouplingPoint")->GetGameObject().GetTransform();
        engine::Transform& truck = Truck().GetTransform();
        game::TrailerAttachPoint& point = *game::TrailerAttachPoint::Instance;
        Vector3 centre = hitch.Position() + truck.Right() * sideways - truck.Forward() * (gap + 0.15f);
        engine::Transform& trailer =
            Level().Trailers[static_cast<size_t>(Level().SelectedTrailer)]->GetTransform();
        trailer.SetRotation(truck.Rotation() * engine::Quaternion::AngleAxis(angle, Vector3::Up()));
        trailer.SetPosition(centre - trailer.Rotation() * point.GetTransform().LocalPosition);
    }
    void Gear(game::GearPosition position) {
        Game->World().FindService<game::MobileInput>()->Gear.SetValue(
            position == game::GearPosition::Reverse ? 1.0f : 0.0f);
    }
    bool GaugeShown() { return Game->IsActive("CouplingPanel"); }
    // Forward in drive on a steady throttle, until the truck no longer counts as standing.
    void DriveOff() {
        game::TruckController& driver = *Truck().Truck();
        driver.Source = game::TruckController::InputSource::Direct;
        driver.DirectControls.Throttle = 0.6f;
        Game->AdvanceSeconds(2);
        ASSERT_GT(driver.SpeedKmh(), Cue().StandingKmh);
    }
    int Started(const std::string& clip) {
        const auto& played = Game->Audio().Played();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&clip](const auto& voice) { return voice.Clip == clip; }));
    }
    int ClunksHeard() { return Started("CouplingClunk"); }
    // The loudest voice of the clip sounding now, in dB of full scale.
    double HeardDb(const std::string& clip) {
        float loudest = 0;
        for (const auto& voice : Game->Audio().Played())
            if (voice.Clip == clip) loudest = std::max(loudest, Game->Audio().HeardLevel(voice.Id));
        return engine::SoundLevel::Decibels(loudest);
    }
};

struct Placement {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* Name;
    // Gap and Sideways in metres, Angle in degrees, with the signs PlaceTrailer uses: a gap below
    // 0 is a trailer point ahead of the truck's, and Sideways above 0 lies to the truck's right.
    float Gap, Sideways, Angle;
    bool LinedUp;
    const char* Hint;
};

// Joins the level fixture with a row of the table below, so each placement is played in a fresh
// level.
class CouplingCueReads : public CouplingCueTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(CouplingCueReads, DistanceOffsetAngleAndAdviceOfAPlacement) {
    const Placement& p = GetParam();
    Start();
    Gear(game::GearPosition::Reverse);
    PlaceTrailer(p.Gap, p.Sideways, p.Angle);
    Steps(1);
    ASSERT_TRUE(GaugeShown());
    const game::CouplingReading& reading = Cue().Reading();
    if (p.Gap >= 0) {
        EXPECT_NEAR(reading.Distance, p.Gap, 0.05f);
    } else {
        EXPECT_LT(reading.Distance, 0);
    }
    EXPECT_NEAR(reading.Sideways, p.Sideways, 0.05f);
    EXPECT_NEAR(reading.Angle, p.Angle, 0.5f);
    EXPECT_EQ(reading.LinedUp, p.LinedUp);
    EXPECT_EQ(Label("CouplingHintText"), p.Hint);
    EXPECT_TRUE(Guide().IsShown());
    EXPECT_EQ(Guide().ShowsLinedUp(), p.LinedUp);
    // The guide lies on the ground from under the truck's point to under the trailer's.
    const std::vector<Vector3>& path = Guide().Path();
    ASSERT_GE(path.size(), 2u);
    auto flat = [](Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
    const Vector3 hitch = Truck().GetTransform().Find("CouplingPoint")->Position();
    const Vector3 point = game::TrailerAttachPoint::Instance->GetTransform().Position();
    EXPECT_LT(flat(path.front(), hitch), 0.05f);
    EXPECT_LT(flat(path.back(), point), 0.05f);
    for (Vector3 at : path)
        EXPECT_NEAR(at.y, hitch.y - 1.25f, 0.3f) << "on the ground, not under it or up at the hitch";
    EXPECT_FALSE(Truck().IsTrailerAttached) << "the cue only reads";
}

INSTANTIATE_TEST_SUITE_P(
    Placements, CouplingCueReads,
    ::testing::Values(Placement{"FarAndStraight", 8, 0, 0, true, "Straight back"},
                      Placement{"OffToTheRight", 3, 0.8f, 0, false, "Steer right \u25B6"},
                      Placement{"OffToTheLeft", 3, -0.8f, 0, false, "\u25C0 Steer left"},
                      Placement{"TurnedButOnTheLine", 4, 0, 12, true, "Straight back"},
                      Placement{"CloseAndLinedUp", 0.6f, 0.05f, 3, true, "Ready to couple"},
                      Placement{"CloseButOff", 0.6f, 0.4f, 0, false, "Steer right \u25B6"},
                      Placement{"GonePast", -1, 0.5f, 0, false, "Pull forward"},
                      // Within reach but turned 17 degrees: the ray misses; straightening up, not
                      // steering, brings it on.
                      Placement{"CloseButTurned", 0.3f, 0.25f, 17, false, "Straighten up"},
                      Placement{"CloseAndStraightButOff", 0.3f, 0.25f, 3, false, "Steer right \u25B6"}),
    [](const auto& info) { return std::string(info.param.Name); });

// In drive (the lever's start) the gauge first says to shift to R, whatever the placement; once
// in reverse it gives the way to steer, and out of reverse again it asks for R once more.
TEST_F(CouplingCueTest, OutOfReverseTheAdviceIsToShiftToR) {
    Start();
    PlaceTrailer(3, 0.8f, 0);
    Steps(1);
    ASSERT_TRUE(GaugeShown());
    EXPECT_EQ(Label("CouplingHintText"), "Shift to R") << "in drive";
    Gear(game::GearPosition::Reverse);
    Steps(20); // the gearbox's shift time
    EXPECT_EQ(Label("CouplingHintText"), "Steer right \u25B6");
    Game->World().FindService<game::MobileInput>()->Gear.SetValue(0.5f); // neutral
    Steps(1);
    EXPECT_EQ(Label("CouplingHintText"), "Shift to R") << "in neutral";
    PlaceTrailer(-1, 0.5f, 0);
    Steps(1);
    EXPECT_EQ(Label("CouplingHintText"), "Pull forward") << "gone past: forward is right out of reverse";
}

TEST_F(CouplingCueTest, TheGaugeShowsTheNumbersInWordsAndTheTrailerOnTheBarWhereTheViewShowsIt) {
    Start();
    Gear(game::GearPosition::Reverse);
    PlaceTrailer(3.44f, -0.62f, 4.2f);
    Steps(1);
    EXPECT_EQ(Label("CouplingDistanceText"), "3.4 m");
    EXPECT_EQ(Label("CouplingDetailText"), "Sideways 0.6 m    Angle 4\u00B0");
    auto marker = [this] {
        return Game->World()
            .FindIncludingInactive("CouplingBarMarker")
            ->GetComponent<engine::RectTransform>()
            ->AnchoredPosition()
            .x;
    };
    const float barEnd = Cue().BarHalfWidth;
    ASSERT_TRUE(Cue().LooksBack()) << "the truck stands near the trailer";
    EXPECT_NEAR(marker(), 0.62f / Cue().BarRange * barEnd, 1) << "on the right, seen from ahead looking back";
    EXPECT_EQ(Label("CouplingHintText"), "\u25C0 Steer left") << "the steering control's left";
    PlaceTrailer(3, 9, 0);
    Steps(1);
    EXPECT_FLOAT_EQ(marker(), -barEnd) << "far off stays at the bar's end";
    Gear(game::GearPosition::Drive);
    DriveOff();
    PlaceTrailer(3.44f, -0.62f, 4.2f);
    Steps(1);
    ASSERT_FALSE(Cue().LooksBack());
    EXPECT_NEAR(marker(), -0.62f / Cue().BarRange * barEnd, 1) << "left of the truck, seen from behind";
}

TEST_F(CouplingCueTest,
       ShowsNearTheTrailerWithTheEngineOnAfterTheInstructionAndNotFarOrOnFootOrForASoloTruck) {
    // Played without Start, which would skip the time on foot and the instruction, the two moments
    // checked first.
    Play({.Offroad = true, .Truck = 4, .Trailer = 2});
    Steps(30);
    EXPECT_FALSE(GaugeShown()) << "on foot";
    IntoTheTruck();
    Steps(2);
    EXPECT_TRUE(Game->IsActive("AttachTruckPanel"));
    EXPECT_FALSE(GaugeShown()) << "the instruction first";
    // The guide on the ground does not wait for the instruction as the gauge does.
    EXPECT_TRUE(Guide().IsShown());
    Game->AdvanceSeconds(3.1f);
    EXPECT_FALSE(Game->IsActive("AttachTruckPanel"));
    EXPECT_TRUE(GaugeShown()) << "the level puts the trailer just behind the truck";
    PlaceTrailer(40, 0, 0);
    Steps(1);
    EXPECT_FALSE(GaugeShown()) << "too far to read";
    EXPECT_FALSE(Guide().IsShown());
    // 10 m shows the gauge and 40 m does not, so the limit lies somewhere between. Coming back
    // into range must bring the gauge up again.
    PlaceTrailer(10, 1, 0);
    Steps(1);
    EXPECT_TRUE(GaugeShown());

    // A second level with a truck that tows nothing: no trailer is asked for, and neither the
    // gauge nor the guide may appear.
    Play({.Offroad = true, .Truck = 1});
    IntoTheTruck();
    Steps(10);
    EXPECT_FALSE(GaugeShown()) << "a truck that carries its own cargo";
    EXPECT_FALSE(Guide().IsShown());
}

TEST_F(CouplingCueTest, TheChaseCameraLooksBackAtTheTrailerUntilTheTruckDrivesOff) {
    Play({.Offroad = true, .Truck = 4, .Trailer = 2});
    IntoTheTruck();
    Steps(1);
    EXPECT_TRUE(Chase().LookBack)
        << "engine off, standing in front of the trailer: it fills the view from behind";
    Game->AdvanceSeconds(3.1f);
    EXPECT_TRUE(Chase().LookBack) << "engine on, standing";
    Gear(game::GearPosition::Reverse);
    Steps(1);
    EXPECT_TRUE(Chase().LookBack);
    Gear(game::GearPosition::Drive);
    DriveOff();
    EXPECT_FALSE(Chase().LookBack) << "driving off: the road ahead";
    Truck().Truck()->DirectControls.Throttle = 0;
    Gear(game::GearPosition::Reverse);
    PlaceTrailer(40, 0, 0);
    Steps(1);
    EXPECT_FALSE(Chase().LookBack) << "nothing near to reverse onto";
}

TEST_F(CouplingCueTest, CouplingReplacesTheGaugeWithAShortMessageAndOneClunk) {
    Start(5, 3);
    Gear(game::GearPosition::Reverse);
    PlaceTrailer(0.6f, 0, 0);
    Steps(1);
    ASSERT_TRUE(GaugeShown());
    const int clunksBefore = ClunksHeard();
    PlaceTrailer(0.05f, 0, 0);
    Steps(3);
    ASSERT_TRUE(Truck().IsTrailerAttached);
    EXPECT_FALSE(GaugeShown());
    EXPECT_FALSE(Guide().IsShown());
    EXPECT_FALSE(Chase().LookBack) << "towing: the view from behind again";
    EXPECT_TRUE(Game->IsActive("CoupledPanel"));
    EXPECT_EQ(Label("CoupledPanelText"), "Trailer coupled!");
    Game->AdvanceSeconds(1.9f);
    EXPECT_TRUE(Game->IsActive("CoupledPanel"));
    Game->AdvanceSeconds(0.2f);
    EXPECT_FALSE(Game->IsActive("CoupledPanel"));
    Game->AdvanceSeconds(5);
    EXPECT_FALSE(GaugeShown());
    EXPECT_FALSE(Game->IsActive("CoupledPanel"));
    EXPECT_EQ(ClunksHeard() - clunksBefore, 1);
}

// The chime as "Ready to couple" shows: once each time the truck comes into that place, not on
// every step there, heard over the idling engine and under the clunk of coupling that follows.
TEST_F(CouplingCueTest, ReadyToCoupleChimesOnceEachTimeTheTruckLinesUp) {
    Start();
    Gear(game::GearPosition::Reverse);
    PlaceTrailer(3, 0, 0);
    Steps(1);
    ASSERT_EQ(Label("CouplingHintText"), "Straight back");
    EXPECT_EQ(Started("ReadyChime"), 0) << "not ready yet";
    const double idle = HeardDb("EngineLoop");
    PlaceTrailer(0.6f, 0.05f, 0);
    Steps(1);
    ASSERT_EQ(Label("CouplingHintText"), "Ready to couple");
    EXPECT_EQ(Started("ReadyChime"), 1);
    const double chime = HeardDb("ReadyChime");
    EXPECT_GE(chime - idle, 2) << "the chime over the idling engine: " << chime << " dB against " << idle;
    EXPECT_LE(chime - idle, 12) << "a cue, not an alarm: " << chime << " dB against " << idle;
    Steps(50);
    EXPECT_EQ(Started("ReadyChime"), 1) << "once while the truck stays lined up";
    PlaceTrailer(3, 0.8f, 0);
    Steps(1);
    PlaceTrailer(0.6f, 0, 0);
    Steps(1);
    EXPECT_EQ(Started("ReadyChime"), 2) << "lined up again after steering off";
    PlaceTrailer(0.05f, 0, 0);
    Steps(3);
    ASSERT_TRUE(Truck().IsTrailerAttached);
    EXPECT_LT(chime, HeardDb("CouplingClunk")) << "the clunk of coupling over the chime";
    EXPECT_EQ(Started("ReadyChime"), 2);
}

// A player who reverses slowly and steers as the cue says, from off to one side and turned,
// ends up coupled: the advice points the right way.
TEST_F(CouplingCueTest, FollowingTheAdviceCouplesTheTrailer) {
    for (float side : {0.9f, -0.9f}) {
        SCOPED_TRACE(side);
        Start(3, 1);
        PlaceTrailer(7, side, side > 0 ? -5.0f : 5.0f);
        Steps(1);
        Gear(game::GearPosition::Reverse);
        game::TruckController& truck = *Truck().Truck();
        truck.Source = game::TruckController::InputSource::Direct;
        for (int step = 0; step < 50 * 40 && !Truck().IsTrailerAttached; ++step) {
            const std::string hint = Label("CouplingHintText");
            const float backwards = -truck.SpeedKmh();
            truck.DirectControls.Throttle = backwards < 3 ? 0.35f : 0;
            truck.DirectControls.Brake = backwards > 5 ? 0.5f : 0;
            truck.DirectControls.Steer = hint.find("right") != std::string::npos  ? 0.6f
                                         : hint.find("left") != std::string::npos ? -0.6f
                                                                                  : 0;
            ASSERT_NE(hint, "Pull forward");
            Steps(1);
        }
        EXPECT_TRUE(Truck().IsTrailerAttached);
    }
}

// A truck that misses the trailer's point reverses on under the deck until its cab meets the
// trailer's front: the body stops it, it never passes through.
TEST_F(CouplingCueTest, ATruckThatMissesThePointIsStoppedByTheTrailersBody) {
    Start(3, 2);
    PlaceTrailer(3, 0.6f, 17);
    Steps(1);
    Gear(game::GearPosition::Reverse);
    game::TruckController& truck = *Truck().Truck();
    truck.Source = game::TruckController::InputSource::Direct;
    float furthest = 1e9f;
    for (int step = 0; step < 50 * 10; ++step) {
        truck.DirectControls.Throttle = -truck.SpeedKmh() < 4 ? 0.5f : 0;
        Steps(1);
        if (Cue().IsShowing()) furthest = std::min(furthest, Cue().Reading().Distance);
    }
    ASSERT_FALSE(Truck().IsTrailerAttached) << "the placement misses the point";
    // The cab's back stands 3.2 m ahead of the coupling point, the trailer's front 1 m ahead of
    // its point: they meet about 2.2 m past it.
    EXPECT_GT(furthest, -2.7f) << "the cab went through the trailer";
}

} // namespace
