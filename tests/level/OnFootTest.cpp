// The on-foot start: the enter prompt in the truck's entry zone, entering, and the skip that
// holds for every later level, across a restart too.

#include "LevelFixture.h"

#include "level/FirstPerson.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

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

} // namespace
