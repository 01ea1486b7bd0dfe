// The menu of the real game program in a virtual display, used as a player would: real pointer
// clicks (xdotool) from the main page through the garage, the mode and level pages and the
// loading page into the level, a drag that turns the garage camera, the settings overlay, and
// keyboard-only navigation. Where things are comes from the menu scene itself, booted headless.
// Screenshots land in gui-output/ of the build tree for a person to look at.

#include "MenuHarness.h"
#include "WindowedGame.h"

#include "app/DataDirectory.h"
#include "platform/backends/gl/PngFile.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Xlib last: its macros (None, Bool, Status) clash with GoogleTest's names.
#include "GameWindow.h"

namespace {

using namespace windowtest;
using Picture = std::vector<std::uint8_t>;

// The menu's colours read through translucent plates: a little more tolerance than the default.
bool NearColour(Rgb a, Rgb b, int tolerance = 8) {
    return Near(a, b, tolerance);
}

// The share of pixels inside a rectangle that differ clearly between two pictures.
float ChangedShare(const Picture& a, const Picture& b, engine::Rect area) {
    int changed = 0, total = 0;
    for (float y = area.Y; y < area.Y + area.Height; y += 2)
        for (float x = area.X; x < area.X + area.Width; x += 2, ++total)
            if (!NearColour(PixelAt(a, {x, y}), PixelAt(b, {x, y}), 24)) ++changed;
    return total ? static_cast<float>(changed) / static_cast<float>(total) : 0;
}

// Where the menu puts its buttons on a 1280x720 window and their colours, read from the scene
// with every page at its on-screen place and every overlay open.
struct MenuLayout {
    std::map<std::string, engine::Rect> Rects;
    std::map<std::string, Rgb> Colours;

    engine::Vector2 Centre(const std::string& name) const { return Rects.at(name).Center(); }
    // A point of a button's face clear of its label and of its pulse.
    engine::Vector2 Face(const std::string& name) const {
        const engine::Rect& r = Rects.at(name);
        return {r.X + r.Width * 0.12f, r.Y + r.Height * 0.3f};
    }
};

MenuLayout ReadLayout() {
    testsupport::MenuHarness game;
    game.Ui().SetScreenSize(Width, Height);
    for (const char* page : testsupport::MenuPages)
        game.FindAny(page)->GetTransform().LocalPosition.x = 0;
    for (const char* overlay : {"SettingsPanel", "TruckBuyOptionsPanel"})
        game.FindAny(overlay)->GetTransform().LocalScale = engine::Vector3::One();
    MenuLayout layout;
    for (const char* name :
         {"PlayButton", "SettingsButton", "TruckRightArrow", "TruckLeftArrow", "PlayButtonOnTruckSelection",
          "BuyButtonOnTruckSelection", "PowerFillBar", "HillModeButton", "OffroadModeButton", "HillLevel1",
          "PlayButtonOnLoading", "SettingsPanelPlate"}) {
        engine::GameObject* object = game.FindAny(name);
        if (!object) continue;
        layout.Rects[name] = engine::UiLayout::ScreenRectOf(object->GetTransform());
        if (auto* image = object->GetComponent<engine::Image>()) layout.Colours[name] = ToRgb(image->Color);
    }
    layout.Colours["BarTrack"] =
        ToRgb(game.FindAny("PowerFillBarBack")->GetComponent<engine::Image>()->Color);
    return layout;
}

class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        std::filesystem::create_directories(GUI_OUTPUT_DIR);
        DataDir = std::filesystem::temp_directory_path() / ("cargo-menu-gui-" + std::to_string(getpid()));
        std::filesystem::remove_all(DataDir);
        // A player who has already given consent, so the loading screen goes on to the menu.
        auto prefs = engine::SqlitePreferenceStore::Open(DataDir / app::PreferenceFileName);
        prefs->SetString("IsPrivacyPolicyAccepted", "Yes");
        prefs->Save();
    }
    void TearDown() override {
        Game.reset();
        std::filesystem::remove_all(DataDir);
    }
    void StartGame() {
        Game = std::make_unique<WindowedGame>(std::vector<std::string>{CARGO_TRUCK_EXE, "--windowed",
                                                                       "--size", "1280x720", "--data-dir",
                                                                       DataDir.string(), "--ads", "off"});
        ASSERT_TRUE(Game->WaitForFirstFrame()) << Game->Program().Transcript();
        ASSERT_TRUE(Window.Find([this] { return Game->WaitFrames(1); })) << "the game window did not appear";
        ASSERT_TRUE(Game->WaitForScene("MainMenu")) << Game->Program().Transcript();
    }
    // Takes a picture every few frames until the colour shows at the point (at most `frames`
    // frames); the last picture either way.
    Picture WaitFor(engine::Vector2 point, Rgb colour, int frames = 1200) {
        Picture picture = Window.Capture();
        for (int shown = 0; !NearColour(PixelAt(picture, point), colour) && shown < frames; shown += 6) {
            if (!Game->WaitFrames(6)) break;
            picture = Window.Capture();
        }
        return picture;
    }
    // The screen with the face of a button of the layout on it, once it has come to rest after a
    // page's slide (moves: false for a change that slides nothing, such as the next truck).
    Picture WaitForButton(const std::string& name, bool moves = true) {
        if (moves) {
            EXPECT_TRUE(Game->WaitAtRest()) << "the screen never came to rest";
        }
        Picture shown = WaitFor(Layout.Face(name), Layout.Colours.at(name), moves ? 60 : 300);
        Rgb seen = PixelAt(shown, Layout.Face(name)), wanted = Layout.Colours.at(name);
        EXPECT_TRUE(NearColour(seen, wanted))
            << name << " did not show at " << Layout.Face(name).x << "," << Layout.Face(name).y << ": "
            << seen.R << " " << seen.G << " " << seen.B << " instead of " << wanted.R << " " << wanted.G
            << " " << wanted.B;
        return shown;
    }
    // A click whose answer the test then waits for.
    bool Click(const std::string& name) {
        Game->Forget();
        return Window.Click(Layout.Centre(name));
    }
    bool Key(const std::string& key) {
        Game->Forget();
        return Window.Key(key);
    }
    void Save(const Picture& rgba, const std::string& name) {
        engine::gl::WritePng(std::string(GUI_OUTPUT_DIR) + "/" + name, Width, Height, rgba);
    }

    MenuLayout Layout = ReadLayout();
    std::unique_ptr<WindowedGame> Game;
    GameWindow Window;
    std::filesystem::path DataDir;
};

TEST_F(MenuWindowTest, ClicksLeadFromTheMainPageThroughTheGarageIntoTheLevel) {
    StartGame();
    Save(WaitForButton("PlayButton"), "menu-main.png");

    ASSERT_TRUE(Click("PlayButton"));
    Picture garage = WaitForButton("PlayButtonOnTruckSelection");
    Save(garage, "menu-garage-truck1.png");
    // Truck 1's power bar is 40 % full: filled at a third of its length, empty at two thirds.
    const engine::Rect& bar = Layout.Rects.at("PowerFillBar");
    engine::Vector2 filled{bar.X + bar.Width * 0.3f, bar.Center().y},
        empty{bar.X + bar.Width * 0.6f, bar.Center().y};
    EXPECT_TRUE(NearColour(PixelAt(garage, filled), Layout.Colours.at("PowerFillBar")));
    EXPECT_TRUE(NearColour(PixelAt(garage, empty), Layout.Colours.at("BarTrack")));

    // A drag over the stand turns the camera much further than its drift in the same time.
    engine::Rect stand{Width * 0.3f, Height * 0.3f, Width * 0.4f, Height * 0.45f};
    engine::Vector2 middle{Width * 0.5f, Height * 0.5f};
    Picture before = Window.Capture();
    ASSERT_TRUE(Game->WaitFrames(12));
    Picture drifted = Window.Capture();
    ASSERT_TRUE(Window.Drag(middle, 300, 20, [this] { return Game->WaitFrames(1); }));
    Picture dragged = Window.Capture();
    Save(dragged, "menu-garage-dragged.png");
    float drift = ChangedShare(before, drifted, stand), turn = ChangedShare(drifted, dragged, stand);
    EXPECT_GT(turn, 0.05f) << "the truck did not move on screen";
    EXPECT_GT(turn, drift * 3) << "drift " << drift << ", drag " << turn;

    ASSERT_TRUE(Click("TruckRightArrow"));
    Save(WaitForButton("BuyButtonOnTruckSelection", false), "menu-garage-locked.png");
    ASSERT_TRUE(Click("TruckLeftArrow"));
    WaitForButton("PlayButtonOnTruckSelection", false);

    ASSERT_TRUE(Click("PlayButtonOnTruckSelection"));
    WaitForButton("HillModeButton");
    ASSERT_TRUE(Click("HillModeButton"));
    Save(WaitForButton("HillLevel1"), "menu-levels.png");
    ASSERT_TRUE(Click("HillLevel1"));
    // The play button works five seconds later, when its face loses the disabled tint.
    ASSERT_TRUE(Game->WaitAtRest());
    Picture ready = WaitFor(Layout.Face("PlayButtonOnLoading"), Layout.Colours.at("PlayButtonOnLoading"));
    ASSERT_TRUE(NearColour(PixelAt(ready, Layout.Face("PlayButtonOnLoading")),
                           Layout.Colours.at("PlayButtonOnLoading")))
        << "the loading page's play button was not released";
    ASSERT_TRUE(Click("PlayButtonOnLoading"));
    // The level opens on foot, with the grey skip button in the lower right corner (280 x 120
    // canvas units, 170 in from the right and 110 up, on a 1280-wide window).
    const engine::Vector2 skipFace{(1920 - 170 - 280 * 0.88f) * Width / 1920.0f,
                                   (110 + 120 * 0.3f) * Width / 1920.0f};
    const Rgb quiet{0x66, 0x6B, 0x75};
    Picture level = WaitFor(skipFace, quiet);
    Save(level, "menu-into-gameplay.png");
    EXPECT_TRUE(NearColour(PixelAt(level, skipFace), quiet)) << "GamePlay did not load";
}

TEST_F(MenuWindowTest, SettingsOverlayOpensOverTheMainPage) {
    StartGame();
    WaitForButton("PlayButton");
    ASSERT_TRUE(Click("SettingsButton"));
    const engine::Rect& plate = Layout.Rects.at("SettingsPanelPlate");
    engine::Vector2 corner{plate.X + 30, plate.Y + plate.Height * 0.5f};
    ASSERT_TRUE(Game->WaitAtRest());
    Picture settings = WaitFor(corner, Layout.Colours.at("SettingsPanelPlate"), 60);
    EXPECT_TRUE(NearColour(PixelAt(settings, corner), Layout.Colours.at("SettingsPanelPlate")));
    Save(settings, "menu-settings.png");
    EXPECT_FALSE(NearColour(PixelAt(settings, Layout.Face("PlayButton")), Layout.Colours.at("PlayButton")))
        << "the overlay's veil darkens the page below";
}

TEST_F(MenuWindowTest, KeyboardAloneReachesTheLevelPage) {
    StartGame();
    WaitForButton("PlayButton");
    for (const char* key : {"Return", "Return"}) // the first shows the focus on PLAY, the second presses it
        ASSERT_TRUE(Key(key));
    WaitForButton("PlayButtonOnTruckSelection");
    ASSERT_TRUE(Key("Return"));
    WaitForButton("HillModeButton");
    for (const char* key : {"Right", "Left", "Return"})
        ASSERT_TRUE(Key(key));
    Picture levels = WaitForButton("HillLevel1");
    Save(levels, "menu-keyboard-levels.png");
}

} // namespace
