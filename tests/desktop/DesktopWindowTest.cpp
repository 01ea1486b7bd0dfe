// The real game program in a virtual display: the consent panel and its accept button show
// where the loading screen's layout puts them, a real pointer click on the button (xdotool)
// replaces the panel with the loading bar, and the bar fills as fast as its clock says.
// Screenshots of the window land in gui-output/ of the build tree for a person to look at.

#include "GameHarness.h"
#include "WindowedGame.h"

#include "platform/backends/gl/PngFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Xlib last: its macros (None, Bool, Status) clash with GoogleTest's names.
#include "GameWindow.h"

namespace {

using namespace windowtest;

// How many pixels inside the rectangle are near the colour.
int CountNear(const std::vector<std::uint8_t>& rgba, const engine::Rect& rect, Rgb colour) {
    int count = 0;
    for (float y = rect.Y + 1; y < rect.Y + rect.Height - 1; y += 1)
        for (float x = rect.X + 1; x < rect.X + rect.Width - 1; x += 1)
            count += Near(PixelAt(rgba, {x, y}), colour, 40);
    return count;
}

// Where the loading screen's layout puts things on a 1280x720 window, and their colours: from
// the scene itself, booted headless.
struct LoadingLayout {
    engine::Rect Panel, Accept, Bar;
    Rgb PanelColor, AcceptColor, BarColor, Backdrop;
};

LoadingLayout ReadLayout() {
    testsupport::GameHarness game;
    game.Ui().SetScreenSize(Width, Height);
    auto rectOf = [&](const char* name) {
        return engine::UiLayout::ScreenRectOf(game.FindAny(name)->GetTransform());
    };
    auto colorOf = [&](const char* name) {
        return ToRgb(game.FindAny(name)->GetComponent<engine::Image>()->Color);
    };
    LoadingLayout layout;
    layout.Panel = rectOf("PrivacyPanelBackground");
    layout.Accept = rectOf("PrivacyAcceptButton");
    layout.Bar = rectOf("LoadingFillBar");
    layout.PanelColor = colorOf("PrivacyPanelBackground");
    layout.AcceptColor = colorOf("PrivacyAcceptButton");
    layout.BarColor = colorOf("LoadingFillBar");
    layout.Backdrop = colorOf("LoadingBackground");
    return layout;
}

// The bar's filled share: how far along its middle row the fill colour reaches.
float FilledShare(const std::vector<std::uint8_t>& rgba, const LoadingLayout& layout) {
    const engine::Rect& bar = layout.Bar;
    float y = bar.Y + bar.Height / 2;
    float reached = bar.X;
    for (float x = bar.X + 1; x < bar.X + bar.Width; x += 1)
        if (Near(PixelAt(rgba, {x, y}), layout.BarColor, 10)) reached = x + 1;
    return (reached - bar.X) / bar.Width;
}

// The share the bar shows t seconds after the sequence started: one step of 0.02 at once, then
// one every 0.1 s of real time.
float PredictedShare(double t) {
    return std::min(1.0f, 0.02f * static_cast<float>(std::floor(std::max(t, 0.0) / 0.1) + 1));
}

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        std::filesystem::create_directories(GUI_OUTPUT_DIR);
        DataDir = std::filesystem::temp_directory_path() / ("cargo-gui-" + std::to_string(getpid()));
        std::filesystem::remove_all(DataDir);
        std::filesystem::create_directories(DataDir);
    }
    void TearDown() override {
        Game.reset();
        std::filesystem::remove_all(DataDir);
    }
    void StartGame(GameWindow& window) {
        Game = std::make_unique<WindowedGame>(std::vector<std::string>{CARGO_TRUCK_EXE, "--windowed",
                                                                       "--size", "1280x720", "--data-dir",
                                                                       DataDir.string(), "--ads", "off"});
        ASSERT_TRUE(Game->WaitForFirstFrame()) << Game->Program().Transcript();
        ASSERT_TRUE(window.Find([this] { return Game->WaitFrames(1); })) << "the game window did not appear";
    }
    void Save(const std::vector<std::uint8_t>& rgba, const std::string& name) {
        engine::gl::WritePng(std::string(GUI_OUTPUT_DIR) + "/" + name, Width, Height, rgba);
    }

    std::unique_ptr<WindowedGame> Game;
    std::filesystem::path DataDir;
};

TEST_F(DesktopWindowTest, ConsentPanelThenAcceptClickStartsTheLoadingBar) {
    const LoadingLayout layout = ReadLayout();
    GameWindow window;
    StartGame(window);

    // The consent panel: its background and its accept button where the layout puts them.
    const engine::Vector2 panelPoint{layout.Panel.X + 30, layout.Panel.Y + layout.Panel.Height / 2};
    const engine::Vector2 acceptEdge{layout.Accept.X + 20, layout.Accept.Center().y};
    const engine::Vector2 acceptOtherEdge{layout.Accept.X + layout.Accept.Width - 20,
                                          layout.Accept.Center().y};
    std::vector<std::uint8_t> consent = window.Capture();
    for (int shown = 0; !Near(PixelAt(consent, acceptEdge), layout.AcceptColor) && shown < 1800; shown += 6) {
        ASSERT_TRUE(Game->WaitFrames(6));
        consent = window.Capture();
    }
    Save(consent, "consent.png");
    EXPECT_TRUE(Near(PixelAt(consent, panelPoint), layout.PanelColor));
    EXPECT_TRUE(Near(PixelAt(consent, acceptEdge), layout.AcceptColor));
    EXPECT_TRUE(Near(PixelAt(consent, acceptOtherEdge), layout.AcceptColor));
    EXPECT_TRUE(Near(PixelAt(consent, {20, 20}), layout.Backdrop));
    // Its label is drawn as white letters, not as the black box of a texture the GL cannot sample.
    EXPECT_GT(CountNear(consent, layout.Accept, Rgb{255, 255, 255}), 50);
    EXPECT_EQ(CountNear(consent, layout.Accept, Rgb{0, 0, 0}), 0);
    // The bar waits for consent.
    EXPECT_FALSE(Near(PixelAt(consent, {layout.Bar.X + 5, layout.Bar.Center().y}), layout.BarColor, 10));

    ASSERT_TRUE(window.Click(layout.Accept.Center()));
    const auto clicked = Clock::now();

    // Part-way through the fill: the panel is gone and the bar shows about what its clock says.
    // The game runs on real time in its own process, so the test watches it rather than sleeping a
    // fixed time: it takes a picture every few frames until the bar is a good way along.
    std::vector<std::uint8_t> loading;
    double before = 0, after = 0;
    float share = 0;
    do {
        ASSERT_TRUE(Game->WaitFrames(6));
        before = SecondsSince(clicked);
        loading = window.Capture();
        after = SecondsSince(clicked);
        share = FilledShare(loading, layout);
    } while (share < 0.3f && after < 30);
    Save(loading, "loading.png");
    EXPECT_FALSE(Near(PixelAt(loading, acceptEdge), layout.AcceptColor))
        << "the consent panel is still there";
    EXPECT_TRUE(Near(PixelAt(loading, panelPoint), layout.Backdrop));
    // A step resumes on the first frame after its 0.1 s, so a slow frame stretches each step; the
    // click takes a frame or two to arrive and the picture is a frame old.
    constexpr double SlowestStep = 0.1 + 1.0 / 15;
    EXPECT_GE(share, PredictedShare((before - 0.5) * 0.1 / SlowestStep) - 0.01f)
        << "after " << before << " s";
    EXPECT_LE(share, PredictedShare(after) + 0.03f) << "after " << after << " s";
    EXPECT_GT(share, 0.1f);
    EXPECT_LT(share, 0.9f);
}

} // namespace
