// Hill 1 played by keyboard in a real window, the game run in this process under the virtual
// display: every key goes through the window's event queue as a key the player presses. At each
// step the hint on screen names the next key, and pressing it moves the level on; on the road the
// arrow points along the route and the readout reads the truck's speed. Screenshots of each step
// land in gui-output/ of the build tree.

#include "InProcessWindowGame.h"

#include "app/DesktopGame.h"
#include "core/GameManager.h"
#include "level/FirstPerson.h"
#include "level/GamePlay.h"
#include "level/LevelGuide.h"
#include "level/LevelManager.h"
#include "level/PlayUI.h"

#include "platform/engine/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Minimap.h"
#include "platform/render/Terrain.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/LookInput.h"
#include "vehicles/TruckController.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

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
    // A press, a move or a release of the mouse's left button at a place of the window (window
    // units from the top left), into the window's event queue.
    static void Mouse(Uint32 type, float x, float y, float dx = 0, float dy = 0) {
        SDL_Event event{};
        event.type = type;
        Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        if (type == SDL_MOUSEMOTION) {
            event.motion = {type,
                            0,
                            window,
                            0,
                            SDL_BUTTON_LMASK,
                            static_cast<Sint32>(x),
                            static_cast<Sint32>(y),
                            static_cast<Sint32>(dx),
                            static_cast<Sint32>(dy)};
        } else {
            event.button.type = type;
            event.button.windowID = window;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<Sint32>(x);
            event.button.y = static_cast<Sint32>(y);
        }
        SDL_PushEvent(&event);
    }
    // The middle of a shown element, in window units from the top left; false when it is not shown.
    bool PlaceOf(const char* name, engine::Vector2& at) {
        auto& ui = World().Service<engine::UiSystem>();
        for (const engine::UiDrawItem& item : ui.DrawList())
            if (item.Source->GetGameObject().Name == name) {
                at = {item.ScreenRect.Center().x, ui.ScreenSize().y - item.ScreenRect.Center().y};
                return true;
            }
        return false;
    }
    // The rectangle of a shown element in window units from the top left; empty when not shown.
    engine::Rect RectOf(const char* name) {
        auto& ui = World().Service<engine::UiSystem>();
        for (const engine::UiDrawItem& item : ui.DrawList())
            if (item.Source->GetGameObject().Name == name)
                return {item.ScreenRect.X, ui.ScreenSize().y - item.ScreenRect.Max().y, item.ScreenRect.Width,
                        item.ScreenRect.Height};
        return {};
    }
    // A place of the window with no on-screen element under it: the 3D view.
    engine::Vector2 ViewPlace() {
        auto& ui = World().Service<engine::UiSystem>();
        engine::Vector2 size = ui.ScreenSize();
        for (float y = 0.3f; y < 0.8f; y += 0.05f)
            for (float x = 0.2f; x < 0.8f; x += 0.05f)
                if (!ui.Raycast({size.x * x, size.y * y})) return {size.x * x, size.y * (1 - y)};
        ADD_FAILURE() << "no place of the view is free of on-screen elements";
        return {};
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
    // Hill 1 with truck 1, the level scene loaded and drawn; false when it did not load.
    bool IntoHillOneWithTruckOne() {
        game::GameManager& m = *game::GameManager::Instance();
        m.IsOffroadMode = false;
        m.SelectedHillLevel = m.HillLevelsDataList[0].get();
        m.SelectedTruck = m.TrucksDataList[0].get();
        World().LoadScene("GamePlay");
        if (!Until([this] { return World().ActiveSceneName() == "GamePlay"; }, 600)) return false;
        Frames(3);
        return true;
    }
};

TEST_F(LevelGuideWindowTest, HillOneByKeyboardNamesEachNextKeyAndPointsAlongTheRoute) {
    ASSERT_TRUE(IntoHillOneWithTruckOne());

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

// On foot the pointer stays free: a drag on the view turns the character, and one click on SKIP
// (no key pressed first) puts the player in the truck.
TEST_F(LevelGuideWindowTest, OnFootADragLooksAroundAndOneClickOnSkipGetsIn) {
    ASSERT_TRUE(IntoHillOneWithTruckOne());
    ASSERT_NE(World().Find("FPCanvas"), nullptr);
    Tap(SDLK_a); // a key pressed: the hint is the keyboard's
    EXPECT_NE(Hint().find("drag to look, or click SKIP"), std::string::npos) << Hint();

    engine::GameObject& person = *game::LevelManager::Instance->FirstPersonCharacter;
    engine::Vector3 ahead = person.GetTransform().Forward();
    engine::Vector2 view = ViewPlace();
    Mouse(SDL_MOUSEMOTION, view.x, view.y);
    Mouse(SDL_MOUSEBUTTONDOWN, view.x, view.y);
    Frames(2);
    for (int i = 1; i <= 10; ++i) {
        Mouse(SDL_MOUSEMOTION, view.x + 10.0f * i, view.y, 10, 0); // rightwards
        Frames(1);
    }
    Mouse(SDL_MOUSEBUTTONUP, view.x + 100, view.y);
    Frames(2);
    engine::Vector3 now = person.GetTransform().Forward();
    float turned =
        std::acos(std::clamp(engine::Vector3::Dot(ahead, now), -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    EXPECT_NEAR(turned, 100 * World().Service<game::LookInput>().DegreesPerPixel, 0.5f)
        << "a drag of 100 units on the view turns the character";
    EXPECT_GT(engine::Vector3::Dot(engine::Vector3::Cross(ahead, now), engine::Vector3::Up()), 0)
        << "to the right";
    Mouse(SDL_MOUSEMOTION, view.x + 200, view.y, 100, 0);
    Frames(2);
    EXPECT_NEAR(engine::Vector3::Dot(now, person.GetTransform().Forward()), 1, 1e-4f)
        << "with the button up the pointer moves freely";

    engine::Vector2 skip;
    ASSERT_TRUE(PlaceOf("SkipButton", skip));
    Mouse(SDL_MOUSEMOTION, skip.x, skip.y);
    Mouse(SDL_MOUSEBUTTONDOWN, skip.x, skip.y);
    Frames(2);
    Mouse(SDL_MOUSEBUTTONUP, skip.x, skip.y);
    ASSERT_TRUE(Until([this] { return World().Find("DrivingCanvas") != nullptr; }, 30))
        << "one click on SKIP";
    EXPECT_EQ(World().Find("FPCanvas"), nullptr);
    EXPECT_FALSE(person.ActiveSelf());
    Shot("skipped");
}

// Driven to the corner of the level, the minimap shows ground past the edge, not its empty
// background.
TEST_F(LevelGuideWindowTest, TheMinimapShowsGroundPastTheLevelsEdge) {
    ASSERT_TRUE(IntoHillOneWithTruckOne());
    game::LevelManager::Instance->FirstPersonCharacter->GetComponent<game::FirstPerson>()
        ->OnSkipButtonClick();
    const engine::Terrain& ground = *game::LevelManager::Instance->trn;
    const float half = static_cast<float>(ground.Columns - 1) * ground.Spacing * 0.5f;
    engine::Transform& truck = game::GamePlay::Instance->GetTransform();
    engine::Vector3 corner{half - 8, 0, half - 8};
    corner.y = ground.HeightAt(corner.x + half, corner.z + half) + 0.3f;
    truck.SetPosition(corner);
    auto* body = truck.GetGameObject().GetComponent<engine::Rigidbody>();
    body->SetVelocity({});
    game::PlayUI::Instance->PlayPanel->SetActive(true); // the map shows with the countdown
    Frames(20);                                         // and draws every few frames
    const std::string path = std::string(GUI_OUTPUT_DIR) + "/guide-map-edge.png";
    Shot("map-edge");
    int width = 0, height = 0, channels = 0;
    unsigned char* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(rgba, nullptr) << path;
    engine::Rect map = RectOf("MinimapImage");
    ASSERT_FALSE(map.IsEmpty());
    const engine::Color empty = World().FindObjectsOfType<engine::Minimap>().front()->Background;
    auto near = [](int value, float channel) {
        return std::abs(value - static_cast<int>(channel * 255)) <= 6;
    };
    int bare = 0, all = 0;
    for (int y = static_cast<int>(map.Y) + 2; y < static_cast<int>(map.Max().y) - 2 && y < height; ++y)
        for (int x = static_cast<int>(map.X) + 2; x < static_cast<int>(map.Max().x) - 2 && x < width; ++x) {
            const unsigned char* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
            bare += near(p[0], empty.r) && near(p[1], empty.g) && near(p[2], empty.b);
            ++all;
        }
    stbi_image_free(rgba);
    std::printf("%d of %d pixels of the map show its empty background\n", bare, all);
    EXPECT_LT(bare, all / 50) << "the map shows ground past the edge; see " << path;
}

} // namespace
