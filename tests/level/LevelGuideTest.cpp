// The level's guide played by keyboard on hill 1: at each step the hint names the next key and
// that key moves the level on; the arrow points along the route and the readout reads the speed.

#include "LevelFixture.h"

#include "level/LevelGuide.h"

#include "platform/physics/CharacterController.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/DrivingInput.h"
#include "vehicles/MobileInput.h"

#include <cmath>

namespace {

using game::LevelGuide;

// Reads the guide as a player would, through the label on screen, and checks its step alongside,
// so a wrong text and a wrong step can be told apart.
class LevelGuideTest : public testsupport::LevelFixture {
protected:
    // Looks the component up on each call and dereferences it at once, so a level with a guide
    // must be loaded first.
    LevelGuide& Guide() { return *Game->FindComponent<LevelGuide>(); }
    // The hint moves between labels: with the on-foot canvas active it is the door prompt if that
    // is up, else the instruction; otherwise it is the guide's own label.
    std::string Hint() {
        return Game->TextOf(Game->IsActive("FPCanvas")
                                ? (Game->IsActive("EnterText") ? "EnterTextLabel" : "InstructionLabel")
                                : "GuideLabel");
    }
    // Goes through the dashboard's start-engine button rather than a key. The same press gets the
    // player in at the door and starts the engine once seated; the two steps let it take effect.
    void PressE() {
        Game->World().Service<game::MobileInput>().Press(game::DashboardButton::StartEngine);
        Steps(2);
    }
};

TEST_F(LevelGuideTest, HillOneByKeyboardNamesEachNextKeyAndPointsAlongTheRoute) {
    Play({});
    // Set before any hint is read, since the wording depends on the kind of input.
    Game->Ui().SetInputKind(engine::InputKind::Keyboard);
    Steps(2);
    EXPECT_EQ(Guide().CurrentStep(), LevelGuide::Step::OnFoot);
    EXPECT_NE(Hint().find("W A S D"), std::string::npos) << Hint();

    // Walked to the door.
    engine::GameObject& person = *Level().FirstPersonCharacter;
    engine::Transform& truck = Truck().GetTransform();
    // The door is taken as a point 2.6 units to the truck's right. The move below uses just the x
    // and z differences, so height plays no part.
    engine::Vector3 door = truck.Position() + truck.Right() * 2.6f, from = person.GetTransform().Position();
    person.GetComponent<engine::CharacterController>()->Move({door.x - from.x, 0, door.z - from.z});
    Steps(3);
    EXPECT_EQ(Guide().CurrentStep(), LevelGuide::Step::AtTheDoor);
    EXPECT_EQ(Hint(), "Press E to get in");
    PressE();
    EXPECT_EQ(Guide().CurrentStep(), LevelGuide::Step::EngineOff);
    EXPECT_EQ(Hint(), "Press E to start the engine");
    PressE();
    EXPECT_EQ(Guide().CurrentStep(), LevelGuide::Step::ChoosingCargo);
    EXPECT_NE(Hint().find("cargo"), std::string::npos) << Hint();
    ASSERT_TRUE(Game->Press("CargoSelectionPanel1Cargo0"));
    // The guide reaches Driving some time after the cargo is chosen, hence a wait instead of a
    // fixed number of steps.
    ASSERT_TRUE(
        Game->AdvanceUntil([this] { return Guide().CurrentStep() == LevelGuide::Step::Driving; }, 10));
    EXPECT_NE(Hint().find("Hold W to drive"), std::string::npos) << Hint();

    auto& keys = Game->World().Service<game::DrivingInput>();
    keys.SetKey(game::DrivingKey::W, true);
    Game->AdvanceSeconds(4);
    // Read after the last frame has run, so it is the speed that the label should be showing.
    float kmh = Truck().Truck()->SpeedKmh();
    EXPECT_GT(kmh, 5) << "W drives the truck on";
    EXPECT_EQ(Game->TextOf("SpeedLabel"), LevelGuide::SpeedText(kmh, 1));

    engine::Vector3 target;
    ASSERT_TRUE(Guide().Target(target));
    engine::GameObject& arrow = *Game->Find("RouteArrow");
    engine::Vector3 towards = target - truck.Position(), pointing = arrow.GetTransform().Forward();
    // Height is dropped from both vectors so that a slope does not count towards the angle between
    // them.
    towards.y = pointing.y = 0;
    float cosine = engine::Vector3::Dot(towards.Normalized(), pointing.Normalized());
    // The cosine of 30 degrees is about 0.866; a larger value means that the arrow is less than 30
    // degrees off the target.
    EXPECT_GT(cosine, std::cos(30.0f * 3.14159265f / 180.0f)) << "the arrow points at the route's next point";
    // The next point lies ahead on the route, not behind the truck.
    EXPECT_GT(engine::Vector3::Dot(towards.Normalized(), truck.Forward()), 0.5f);
    keys.SetKey(game::DrivingKey::W, false);
}

// Calls the text functions directly without loading a level, so combinations that are slow to
// reach in play can be checked side by side.
TEST_F(LevelGuideTest, EveryInputHasItsOwnWordsForEachStep) {
    using Step = LevelGuide::Step;
    struct Case {
        Step S;
        // The lever position: -1 is reverse and 1 is drive. While it does not suit the step, the
        // hint names the lever's key first, as for Coupling at 1 or Driving at 0.
        int Lever;
        engine::InputKind Input;
        const char* Expected;
    };
    const Case cases[] = {
        {Step::AtTheDoor, 1, engine::InputKind::Keyboard, "Press E to get in"},
        {Step::AtTheDoor, 1, engine::InputKind::Gamepad, "Press Y to get in"},
        {Step::AtTheDoor, 1, engine::InputKind::Touch, "Tap ENTER to get in"},
        {Step::EngineOff, 1, engine::InputKind::Gamepad, "Press Y to start the engine"},
        {Step::ChoosingCargo, 1, engine::InputKind::Keyboard,
         "Choose a cargo to load: arrows, then Enter (or click one)"},
        {Step::ChoosingCargo, 1, engine::InputKind::Gamepad, "Choose a cargo to load: d-pad, then A"},
        {Step::Coupling, 1, engine::InputKind::Keyboard, "Press R to move the lever towards R (reverse)"},
        {Step::Coupling, -1, engine::InputKind::Gamepad,
         "Hold RT to back onto the trailer: follow the arrow"},
        {Step::Driving, 0, engine::InputKind::Keyboard, "Press F to move the lever towards D (drive)"},
        {Step::Driving, 1, engine::InputKind::Touch, "Hold GAS to drive, BRAKE to slow. Follow the arrow"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelGuide::HintFor(c.S, c.Lever, c.Input), c.Expected);
    // The sign is dropped and the value rounded, so -12.6 reads 13; the R comes from the lever
    // position of -1.
    EXPECT_EQ(LevelGuide::SpeedText(-12.6f, -1), "13 km/h  R");
}

} // namespace
