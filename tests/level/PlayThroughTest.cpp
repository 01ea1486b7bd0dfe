// Whole levels played by the route driver, from the menu's choices to the complete screen and
// on to the next level or the menu.

#include "LevelFixture.h"

#include "level/RouteDriver.h"
#include "level/TrailerAttachPoint.h"
#include "platform/physics/BoxCollider.h"
#include "vehicles/DrivingInput.h"
#include "vehicles/TruckController.h"

#include "platform/engine/World.h"

#include <cmath>

namespace {

using testsupport::LevelChoice;

// Each test plays a level, puts a RouteDriver on its truck and then lets game time run until a
// panel, phase or scene appears or a time limit is reached. The driver does the driving while the
// test acts as the player around it, pressing buttons, or changes the conditions with a wall, a
// detour or a shorter clock. Play has to come before Driver(), since the driver is a component of
// the loaded level's truck. Waits that later steps rely on are assertions, so a stuck run stops
// there.
class PlayThroughTest : public testsupport::LevelFixture {
protected:
    // The first call adds the component and later calls find the same one, so a bare Driver() in a
    // test is what sets the truck going.
    game::RouteDriver& Driver() {
        if (auto* driver = Truck().GetGameObject().GetComponent<game::RouteDriver>()) return *driver;
        return Truck().GetGameObject().AddComponent<game::RouteDriver>();
    }
    // Streamed into assertions, so it is built only when one fails. The phase is printed as its
    // enum number.
    std::string Where() {
        engine::Vector3 at = Truck().GetTransform().Position();
        return "truck at " + std::to_string(at.x) + ", " + std::to_string(at.z) + " in phase " +
               std::to_string(static_cast<int>(Driver().Current()));
    }
    bool Completed(float seconds) {
        return Game->AdvanceUntil([this] { return Game->IsActive("LevelCompletePanel"); }, seconds);
    }
};

TEST_F(PlayThroughTest, TruckFourCouplesTrailerTwoByReversingAndCompletesOffroadOne) {
    Play({.Offroad = true, .Level = 1, .Truck = 4, .Trailer = 2});
    Driver();
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Truck().IsTrailerAttached; }, 30)) << Where();
    EXPECT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("CargoSelectionPanel3"); }, 3));
    ASSERT_TRUE(Completed(250)) << Where();
    EXPECT_GT(Ui().LevelTime, 0);
    // Completing the level has already moved the selection from 1 to 2, before any button is
    // pressed.
    EXPECT_EQ(Manager().SelectedOffroadLevel->Id, 2);
}

// Degrees between two directions on the ground plane.
float DegreesBetween(engine::Vector3 a, engine::Vector3 b) {
    return std::fabs(std::remainder(std::atan2(a.x, a.z) - std::atan2(b.x, b.z), 2 * 3.14159265f)) *
           57.29578f;
}

struct TrailerLayout {
    const char* Name;
    int Level;
    float Degrees; // the trailer turned against the truck at the start
    bool TooClose; // the truck put down close beside the trailer
};

// The trailers wait turned against the truck, more on later levels (60 degrees on the last); the
// driver reverses onto them along a planned arc. Put down close beside one, too close to turn
// onto its axis backwards, the driver first sets up forward.
TEST_F(PlayThroughTest, TheDriverBacksOntoTurnedTrailersSettingUpWhenTooClose) {
    const TrailerLayout layouts[] = {
        {"the first level as laid out", 1, 10, false},
        {"the last level as laid out", 15, 60, false},
        {"the last level, put down close beside the trailer", 15, 60, true},
    };
    for (const TrailerLayout& layout : layouts) {
        SCOPED_TRACE(layout.Name);
        Play({.Level = layout.Level, .Truck = 3, .Trailer = 3});
        game::TrailerAttachPoint* point = game::TrailerAttachPoint::Instance.Get();
        ASSERT_NE(point, nullptr);
        const engine::Transform& kingpin = point->GetTransform();
        engine::Transform& truck = Truck().GetTransform();
        EXPECT_NEAR(DegreesBetween(truck.Forward(), kingpin.Forward()), layout.Degrees, 2);
        if (layout.TooClose) {
            // The trailer turned 60 degrees to the truck's left, its point 7 m behind the hitch and
            // 5 m aside.
            engine::Vector3 way = kingpin.Forward();
            const float turned = std::atan2(way.x, way.z) + 60 / 57.29578f;
            const engine::Vector3 forward{std::sin(turned), 0, std::cos(turned)};
            const engine::Vector3 right{forward.z, 0, -forward.x};
            truck.SetRotation(engine::Quaternion::Euler(0, turned * 57.29578f, 0));
            Teleport(kingpin.Position() - right * 5.0f + forward * (7.0f + 2.3f));
        }
        Driver();
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Driver().CouplingWay().Found(); }, 20)) << Where();
        if (layout.TooClose) {
            EXPECT_FALSE(Driver().CouplingWay().SetUp().empty()) << "a set-up forward first";
        }
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Truck().IsTrailerAttached; }, 120)) << Where();
        EXPECT_LT(DegreesBetween(truck.Forward(), kingpin.Forward()), 10) << "lined up as it coupled";
        EXPECT_EQ(Driver().CouplingReplans(), 0) << "the first plan held";
    }
}

TEST_F(PlayThroughTest, TruckOneCompletesHillOneAndGoesOnToLevelTwo) {
    Play({});
    Driver();
    ASSERT_TRUE(Completed(200)) << Where();
    EXPECT_GT(Ui().LevelTime, 0) << "finished inside the countdown";
    EXPECT_EQ(Manager().SelectedHillLevel->Id, 2);
    ASSERT_TRUE(Game->Press("NextLevelButton"));
    // The poll runs across the change of level, when there may be no manager, so Instance is
    // tested before Level() is used. SelectedLevel is zero-based: 1 is level 2.
    ASSERT_TRUE(
        Game->AdvanceUntil([this] { return game::LevelManager::Instance && Level().SelectedLevel == 1; }, 5));
}

// The driver's pedals and steering reach the truck through the gamepad input a player uses.
TEST_F(PlayThroughTest, TheDriverDrivesThroughThePlayersPadInput) {
    Play({});
    Driver();
    ASSERT_TRUE(Game->AdvanceUntil(
        [this] {
            return Driver().Current() == game::RouteDriver::Phase::Drive && Truck().Truck()->SpeedKmh() > 5;
        },
        60))
        << Where();
    auto* pad = Game->World().FindService<game::DrivingInput>();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(Truck().Truck()->Source, game::TruckController::InputSource::Player);
    EXPECT_TRUE(pad->IsGamepadConnected());
    EXPECT_GT(pad->Read().Throttle, 0) << "accelerating away";
    Game->AdvanceFrames(1);
    EXPECT_GT(Truck().Truck()->AppliedControls().Throttle, 0) << "the truck drives with what the pad says";
}

// A wall across the road: the driver pushes, backs out, tries again, and goes on once it is gone.
TEST_F(PlayThroughTest, AStuckTruckBacksOutAndTriesAgain) {
    Play({});
    Driver();
    ASSERT_TRUE(
        Game->AdvanceUntil([this] { return Driver().Current() == game::RouteDriver::Phase::Drive; }, 60));
    engine::Transform& truck = Truck().GetTransform();
    engine::GameObject& wall = Game->World().CreateGameObject("Wall");
    // Twelve metres ahead and turned with the truck, the box's 30 metres lie across the way and
    // its 1 metre along it, too wide to slip past.
    wall.GetTransform().SetPosition(truck.Position() + truck.Forward() * 12.0f);
    wall.GetTransform().SetRotation(truck.Rotation());
    wall.AddComponent<engine::BoxCollider>(engine::Vector3{30, 6, 1});
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Driver().BackOuts() >= 1; }, 30)) << Where();
    // The speed is signed, so below -1 km/h means really rolling backwards and not just standing
    // at the wall.
    EXPECT_TRUE(Game->AdvanceUntil([this] { return Truck().Truck()->SpeedKmh() < -1; }, 3)) << "backing";
    // BackOuts is a running count, so the second try is awaited as 2.
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Driver().BackOuts() >= 2; }, 30)) << "and again";
    wall.SetActive(false);
    ASSERT_TRUE(Completed(200)) << Where();
}

// The driver switches the headlights on with their button in the night look only.
TEST_F(PlayThroughTest, TheDriverSwitchesTheHeadlightsOnAtNight) {
    for (auto [level, night] : {std::pair{4, true}, std::pair{1, false}}) {
        SCOPED_TRACE("hill level " + std::to_string(level));
        Play({.Level = level});
        Driver();
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Ui().IsTimerRunning(); }, 60));
        Game->AdvanceFrames(2);
        EXPECT_EQ(Ui().IsHeadlightsOn, night);
        EXPECT_EQ(Game->IsActive("HeadlightsOff"), night) << "the button shows the other face";
    }
}

TEST_F(PlayThroughTest, DrivingIntoTheWaterFailsTheLevel) {
    Play({});
    // Flag and target are both set before the game advances, so the driver never runs with one and
    // not the other.
    Driver().HasDetour = true;
    Driver().Detour = Game->FindAny("Water0")->GetTransform().Position();
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("LevelFailPanel"); }, 120)) << Where();
    EXPECT_TRUE(Manager().IsGameEnded);
    // The list is zero-based: entry 1 is level 2, the one that completing level 1 leads to.
    EXPECT_TRUE(Manager().HillLevelsDataList[1]->IsLocked) << "a failure opens nothing";
    ASSERT_TRUE(Game->Press("LevelFailHomeButton"));
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->World().ActiveSceneName() == "MainMenu"; }, 5));
}

// The countdown runs out on the way; the player declines the video, takes extra time from the
// times-up panel and still parks in time.
TEST_F(PlayThroughTest, TimeUpThenDeclineThenExtraTimeThenCompletion) {
    Play({});
    Driver();
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Ui().IsTimerRunning(); }, 10));
    Game->AdvanceSeconds(5);
    // Set only after the clock has started and the truck has driven for five seconds, so the time
    // runs out on the way.
    Ui().LevelTime = 2; // the clock is nearly out
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("ExtraSecondsPopup"); }, 5));
    ASSERT_TRUE(Game->Press("NoThanksButton"));
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("TimesUpPanel"); }, 3));
    ASSERT_TRUE(Game->Press("ExtraTimeButton"));
    ASSERT_TRUE(Game->Press("ExtraTimePanelYesButton"));
    ASSERT_TRUE(Game->AdvanceUntil([this] { return TimeScale() == 1; }, 3));
    // Thirty seconds are too few for the rest of this route: a second extra time follows.
    for (int round = 0; round < 3 && !Completed(31); ++round) {
        // With neither panel up, the truck is still on its way, and the next round simply drives
        // on.
        if (!Game->IsActive("ExtraSecondsPopup")) continue;
        ASSERT_TRUE(Game->Press("NoThanksButton"));
        ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("TimesUpPanel"); }, 3));
        ASSERT_TRUE(Game->Press("ExtraTimeButton"));
        ASSERT_TRUE(Game->Press("ExtraTimePanelYesButton"));
        ASSERT_TRUE(Game->AdvanceUntil([this] { return TimeScale() == 1; }, 3));
    }
    // The loop can also end by using up its rounds, so completion is checked here once more.
    ASSERT_TRUE(Game->IsActive("LevelCompletePanel")) << Where();
    EXPECT_EQ(Manager().SelectedHillLevel->Id, 2);
}

TEST_F(PlayThroughTest, SkippingHillFifteenReturnsToTheMenu) {
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    Play({.Level = 15}, store);
    Driver();
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Ui().IsTimerRunning(); }, 10));
    Ui().LevelTime = 0;
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("ExtraSecondsPopup"); }, 3));
    ASSERT_TRUE(Game->Press("NoThanksButton"));
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->IsActive("TimesUpPanel"); }, 3));
    ASSERT_TRUE(Game->Press("SkipLevelButtonOnTimeup"));
    ASSERT_TRUE(Game->Press("SkipLevelPanelYesButton"));
    ASSERT_TRUE(Game->AdvanceUntil([this] { return Game->World().ActiveSceneName() == "MainMenu"; }, 5));
    // A skipped level is stored as passed, under its 1-based number.
    EXPECT_EQ(store->GetInt("Level15IsPassed"), 1);
}

// Every level of both sets, with a solo truck on the odd ones and a trailer truck on the even.
class EveryLevel : public PlayThroughTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, IsDrivenToItsParkingZoneInsideItsCountdown) {
    const int n = GetParam();
    const bool offroad = n > 15;
    // The number n runs through both sets: 1 to 15 are the hill levels, 16 to 30 the offroad ones,
    // so 16 gives (16 - 1) % 15 + 1 = 1. The truck goes by n, not by the level: hill 1 gets truck
    // 1, but offroad 1, being n = 16, gets truck 4.
    Play({.Offroad = offroad, .Level = (n - 1) % 15 + 1, .Truck = n % 2 ? 1 : 4, .Trailer = 1});
    Driver();
    ASSERT_TRUE(Completed(400)) << Where();
    // The 400 seconds above only bound the run; time left on the level's own clock is what shows
    // the countdown was met.
    EXPECT_GT(Ui().LevelTime, 0);
}

// Range leaves out its end, so this runs 1 to 30.
INSTANTIATE_TEST_SUITE_P(HillThenOffroad, EveryLevel, ::testing::Range(1, 31));

} // namespace
