// The on-foot start: the enter prompt in the truck's entry zone, entering, and the skip that
// holds for every later level, across a restart too.

#include "LevelFixture.h"

#include "level/FirstPerson.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "vehicles/LookInput.h"
#include "vehicles/MobileInput.h"

#include <algorithm>
#include <cmath>

namespace {

class OnFootTest : public testsupport::LevelFixture {
protected:
    engine::GameObject& Person() { return *Level().FirstPersonCharacter; }
    // Walks the character's capsule to a place beside the truck or away from it.
    void WalkTo(engine::Vector3 at) {
        auto* capsule = Person().GetComponent<engine::CharacterController>();
        engine::Vector3 from = Person().GetTransform().Position();
        capsule->Move({at.x - from.x, 0, at.z - from.z});
        Steps(3);
    }
    engine::Vector3 BesideTheTruck() {
        engine::Transform& truck = Truck().GetTransform();
        return truck.Position() + truck.Right() * 2.6f;
    }
};

TEST_F(OnFootTest, TheEnterPromptShowsOnlyInsideTheTrucksEntryZone) {
    Play({});
    EXPECT_TRUE(Game->IsActive("FPCanvas"));
    EXPECT_FALSE(Game->IsActive("EnterButton"));
    engine::Vector3 start = Person().GetTransform().Position();
    WalkTo(BesideTheTruck());
    EXPECT_TRUE(Game->IsActive("EnterText"));
    EXPECT_TRUE(Game->IsActive("EnterButton"));
    WalkTo(start);
    EXPECT_FALSE(Game->IsActive("EnterText"));
    EXPECT_FALSE(Game->IsActive("EnterButton"));
    WalkTo(BesideTheTruck());
    ASSERT_TRUE(Game->Press("EnterButton"));
    EXPECT_FALSE(Game->IsActive("FPCanvas"));
    EXPECT_FALSE(Game->IsActive("InstructionText"));
    EXPECT_TRUE(Game->IsActive("DrivingCanvas"));
    EXPECT_TRUE(Game->IsActive("DrivingCamera"));
    EXPECT_FALSE(Person().ActiveSelf());
    EXPECT_FALSE(Truck().EntryZone->IsEnabled());
    EXPECT_EQ(Game->Prefs().GetInt("FpSkipped", 0), 0) << "entering is not skipping";
}

TEST_F(OnFootTest, AnotherTagsTriggerShowsNoPrompt) {
    Play({});
    Person().GetComponent<game::FirstPerson>()->OnTriggerEnter(*Game->Find("ParkingZone"));
    EXPECT_FALSE(Game->IsActive("EnterText"));
    EXPECT_FALSE(Game->IsActive("EnterButton"));
}

TEST_F(OnFootTest, TheSkipHoldsForEveryLaterLevelAcrossARestart) {
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    Play({}, store);
    ASSERT_TRUE(Game->Press("SkipButton"));
    EXPECT_TRUE(Game->IsActive("DrivingCanvas"));
    EXPECT_TRUE(Truck().EntryZone->IsEnabled()) << "the skip leaves the entry zone on";
    EXPECT_EQ(store->GetInt("FpSkipped"), 1);
    EXPECT_EQ(store->Restarted()->GetInt("FpSkipped"), 1) << "saved at the press: a kill keeps it";
    Game->Quit();
    Game.reset();
    Play({.Level = 1}, store);
    EXPECT_FALSE(Person().ActiveSelf()) << "straight into the truck";
    EXPECT_TRUE(Game->IsActive("DrivingCanvas"));
    EXPECT_TRUE(Game->IsActive("StartEngineButton"));
    EXPECT_FALSE(Truck().EntryZone->IsEnabled()) << "by the enter path";
}

// On the desktop the mouse looks around while the character walks: across turns it, up and down
// tilts its head (within limits); in the truck or under a frozen game the mouse is let go.
TEST_F(OnFootTest, TheMouseTurnsTheCharacterAndTiltsItsHeadWhileItWalks) {
    Play({});
    auto& look = Game->World().Service<game::LookInput>();
    Steps(1);
    EXPECT_TRUE(look.WantsMouse);
    engine::Vector3 ahead = Person().GetTransform().Forward();
    look.AddMouseMotion(30 / look.DegreesPerPixel, -20 / look.DegreesPerPixel); // right and up
    Steps(1);
    engine::Vector3 now = Person().GetTransform().Forward();
    EXPECT_NEAR(std::acos(std::clamp(engine::Vector3::Dot(ahead, now), -1.0f, 1.0f)) * 57.2958f, 30, 0.5f);
    EXPECT_GT(engine::Vector3::Dot(engine::Vector3::Cross(ahead, now), engine::Vector3::Up()), 0)
        << "turned right, as the steer keys turn";
    engine::Transform& head = Level().FPCamera->GetTransform();
    EXPECT_NEAR(std::asin(head.Forward().y) * 57.2958f, 20, 0.5f) << "looks up";
    look.AddMouseMotion(0, 400 / look.DegreesPerPixel); // far down
    Steps(1);
    EXPECT_NEAR(std::asin(head.Forward().y) * 57.2958f, -75, 0.5f) << "no further than the limit";

    Game->World().Time.TimeScale = 0; // as under any panel
    look.AddMouseMotion(30 / look.DegreesPerPixel, 0);
    Steps(1);
    EXPECT_FALSE(look.WantsMouse) << "a frozen game lets the mouse go";
    now = Person().GetTransform().Forward();
    Game->World().Time.TimeScale = 1;
    Steps(1);
    EXPECT_TRUE(look.WantsMouse);
    EXPECT_NEAR(engine::Vector3::Dot(now, Person().GetTransform().Forward()), 1, 1e-4f)
        << "movement made while frozen is dropped";
    ASSERT_TRUE(Game->Press("SkipButton"));
    Steps(1);
    EXPECT_FALSE(look.WantsMouse) << "in the truck the mouse is the pointer's";
}

// The desktop's engine key (E, a pad's Y) on foot gets in at the truck's door, and does nothing
// away from it; in the truck it starts the engine.
TEST_F(OnFootTest, TheEngineKeyOnFootGetsInAtTheDoorOnly) {
    Play({});
    auto& dashboard = Game->World().Service<game::MobileInput>();
    dashboard.Press(game::DashboardButton::StartEngine);
    Steps(1);
    EXPECT_TRUE(Person().ActiveSelf()) << "away from the truck";
    EXPECT_FALSE(Truck().IsEngineOn);
    WalkTo(BesideTheTruck());
    ASSERT_TRUE(Game->IsActive("EnterButton"));
    dashboard.Press(game::DashboardButton::StartEngine);
    Steps(1);
    EXPECT_FALSE(Person().ActiveSelf()) << "in the truck, by the enter path";
    EXPECT_FALSE(Truck().EntryZone->IsEnabled());
    EXPECT_FALSE(Truck().IsEngineOn) << "getting in does not start the engine";
    dashboard.Press(game::DashboardButton::StartEngine);
    EXPECT_TRUE(Truck().IsEngineOn);
}

} // namespace
