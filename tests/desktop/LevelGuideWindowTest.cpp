// Hill 1 played by keyboard in a real window, the game run in this process under the virtual
// display: every key goes through the window's event queue as a key the player presses. At each
// step the hint on screen names the next key, and pressing it moves the level on; on the road the
// arrow points along the route and the readout reads the truck's speed. Screenshots of each step
// land in gui-output/ of the build tree.

#include "InProcessWindowGame.h"

#include "app/DesktopGame.h"
#include "core/GameManager.h"
#include "level/GamePlay.h"
#include "level/LevelGuide.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"

#include "platform/engine/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Text.h"
#include "vehicles/TruckController.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using game::LevelGuide;

class LevelGuideWindowTest : public windowtest::InProcessWindowGame {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        std::filesystem::create_directories(GUI_OUTPUT_DIR);
        app::DesktopOptions options = MenuOptions();
        options.FixedStep = 1.0f / 60; // the game's clock moves a frame per step, however fast they come
        options.FrameCap = 0;
        StartAtMenu(options);
        if (HasFatalFailure()) return;
        Frames(2);
    }
    // A key of the keyboard, down or up, into the window's event queue.
    static void Key(SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&event);
    }
    void Tap(SDL_Keycode key) {
        Key(key, true);
        Frames(2);
        Key(key, false);
        Frames(2);
    }
    LevelGuide& Guide() { return *World().FindObjectsOfType<LevelGuide>().front(); }
    LevelGuide::Step Step() { return Guide().CurrentStep(); }
    std::string TextOf(const char* name) {
        engine::GameObject* object = World().Find(name);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "";
    }
    // The line the player reads: the on-foot or door prompt, else the level's guide line.
    std::string Hint() {
        if (World().Find("FPCanvas"))
            return TextOf(World().Find("EnterText") ? "EnterTextLabel" : "InstructionLabel");
        return TextOf("GuideLabel");
    }
    void Shot(const std::string& name) {
        Game->RequestScreenshot(std::string(GUI_OUTPUT_DIR) + "/guide-" + name + ".png");
        Frames(2);
    }
};

TEST_F(LevelGuideWindowTest, HillOneByKeyboardNamesEachNextKeyAndPointsAlongTheRoute) {
    game::GameManager& m = *game::GameManager::Instance();
    m.IsOffroadMode = false;
    m.SelectedHillLevel = m.HillLevelsDataList[0].get();
    m.SelectedTruck = m.TrucksDataList[0].get();
    World().LoadScene("GamePlay");
    ASSERT_TRUE(Until([this] { return World().ActiveSceneName() == "GamePlay"; }, 600));
    Frames(3);

    // On foot: the hint names W A S D, and W walks the player on.
    Tap(SDLK_a);
    ASSERT_EQ(Step(), LevelGuide::Step::OnFoot);
    EXPECT_NE(Hint().find("W A S D"), std::string::npos) << Hint();
    Shot("onfoot");
    engine::GameObject& person = *game::LevelManager::Instance->FirstPersonCharacter;
    engine::Vector3 from = person.GetTransform().Position();
    Key(SDLK_w, true);
    Frames(30);
    Key(SDLK_w, false);
    Frames(2);
    EXPECT_GT(engine::Vector3::Distance(person.GetTransform().Position(), from), 0.5f) << "W walks";

    // At the door (the walk there stands in for steering the look with the mouse).
    engine::Transform& truck = game::GamePlay::Instance->GetTransform();
    engine::Vector3 door = truck.Position() + truck.Right() * 2.6f, at = person.GetTransform().Position();
    person.GetComponent<engine::CharacterController>()->Move({door.x - at.x, 0, door.z - at.z});
    ASSERT_TRUE(Until([this] { return Step() == LevelGuide::Step::AtTheDoor; }, 30));
    EXPECT_EQ(Hint(), "Press E to get in");
    Shot("door");
    Tap(SDLK_e);
    ASSERT_EQ(Step(), LevelGuide::Step::EngineOff);
    EXPECT_EQ(Hint(), "Press E to start the engine");
    Shot("engine-off");
    Tap(SDLK_e);
    ASSERT_EQ(Step(), LevelGuide::Step::ChoosingCargo);
    EXPECT_EQ(Hint(), "Choose a cargo to load: arrows, then Enter (or click one)");
    EXPECT_EQ(TextOf("CargoSelectionPanel1Hint"), Hint())
        << "said on the panel too, which covers the guide line";
    Frames(30); // the panel takes keys once it has been open a moment
    Shot("cargo");
    Tap(SDLK_RIGHT); // the focus comes on the panel's first cargo
    Tap(SDLK_RETURN);
    ASSERT_TRUE(Until([this] { return Step() == LevelGuide::Step::Driving; }, 600))
        << "Enter loads the cargo";
    EXPECT_NE(Hint().find("Hold W to drive"), std::string::npos) << Hint();

    // On the road: W drives; the readout and the arrow follow.
    Key(SDLK_w, true);
    Frames(240);
    game::TruckController& controller = *game::GamePlay::Instance->Truck();
    float kmh = controller.SpeedKmh();
    EXPECT_GT(kmh, 5) << "W drives the truck on";
    EXPECT_EQ(TextOf("SpeedLabel"), LevelGuide::SpeedText(kmh, 1));
    engine::Vector3 target;
    ASSERT_TRUE(Guide().Target(target));
    engine::Vector3 towards = target - truck.Position();
    engine::Vector3 pointing = World().Find("RouteArrow")->GetTransform().Forward();
    towards.y = pointing.y = 0;
    float degrees = std::acos(std::clamp(engine::Vector3::Dot(towards.Normalized(), pointing.Normalized()),
                                         -1.0f, 1.0f)) *
                    180.0f / 3.14159265f;
    std::printf("arrow off the route's next point by %.1f degrees; readout \"%s\" at %.2f km/h\n", degrees,
                TextOf("SpeedLabel").c_str(), kmh);
    EXPECT_LT(degrees, 30.0f) << "the arrow points at the route's next point";
    Shot("driving");
    Key(SDLK_w, false);
    Frames(2);
}

} // namespace
