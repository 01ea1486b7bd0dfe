// The cross-promotion placements in the real program on a virtual display, fed by the bundled
// offline feed: the banners appear, the mode button brings up the interstitial with its
// countdown, and real clicks on the picture and on a banner reach the link opener, which in this
// test build records the link instead of starting a browser. Screenshots land in gui-output/.

#include "GameHarness.h"
#include "MenuHarness.h"
#include "WindowedGame.h"

#include "app/DataDirectory.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"

#include "platform/backends/gl/PngFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "GameWindow.h" // Xlib last

namespace {

using namespace windowtest;

struct CrossPromoLayout {
    engine::Rect Hill, Picture, RectBanner, IconBanner;
    Rgb Page;
};

CrossPromoLayout ReadLayout() {
    testsupport::HarnessOptions options;
    options.StartScene = "CrossPromo";
    testsupport::GameHarness game(options);
    game.Ui().SetScreenSize(Width, Height);
    auto rectOf = [&](const char* name) {
        return engine::UiLayout::ScreenRectOf(game.FindAny(name)->GetTransform());
    };
    return {rectOf("HillModeBtn"), rectOf("CpInterImage"), rectOf("CpRectBannerBtn"),
            rectOf("CpIconBannerBtn"), ToRgb(game.FindAny("ModePage")->GetComponent<engine::Image>()->Color)};
}

class CrossPromoWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        std::filesystem::create_directories(GUI_OUTPUT_DIR);
        Dir = std::filesystem::temp_directory_path() / ("cargo-cp-gui-" + std::to_string(getpid()));
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        // The recording opener: one line per link it was given.
        std::ofstream(Dir / "opener")
            << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (Dir / "links").string() << "'\n";
        std::filesystem::permissions(Dir / "opener", std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        Game.reset();
        std::filesystem::remove_all(Dir);
    }
    // The game in a 1280x720 window, its stand-in ad network never filling, starting in `scene`
    // (empty: the game's first scene), once its window shows.
    void StartGame(GameWindow& window, const std::string& scene = "CrossPromo") {
        std::vector<std::string> args = {CARGO_TRUCK_EXE, "--windowed", "--size", "1280x720",
                                         "--data-dir",    Dir.string(), "--ads",  "nofill"};
        if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
        Game = std::make_unique<WindowedGame>(
            args, std::vector<std::string>{"CARGO_TRUCK_LINK_OPENER=" + (Dir / "opener").string()});
        ASSERT_TRUE(Game->WaitForFirstFrame()) << Game->Program().Transcript();
        ASSERT_TRUE(window.Find([this] { return Game->WaitFrames(1); })) << "the game window did not appear";
    }
    // Takes a picture every few frames until the condition holds on one (at most `frames`
    // frames); returns the last.
    std::vector<std::uint8_t> CaptureUntil(GameWindow& window,
                                           const std::function<bool(const std::vector<std::uint8_t>&)>& done,
                                           int frames = 1200) {
        std::vector<std::uint8_t> rgba = window.Capture();
        for (int shown = 0; !done(rgba) && shown < frames && Game->WaitFrames(6); shown += 6)
            rgba = window.Capture();
        return rgba;
    }
    // The links the opener was given so far, once there are `count` of them (at most 600 frames).
    std::vector<std::string> LinksOnceThereAre(size_t count) {
        std::vector<std::string> links;
        for (int shown = 0; shown < 600; shown += 3) {
            links.clear();
            std::ifstream in(Dir / "links");
            for (std::string line; std::getline(in, line);)
                links.push_back(line);
            if (links.size() >= count || !Game->WaitFrames(3)) break;
        }
        return links;
    }
    void Save(const std::vector<std::uint8_t>& rgba, const std::string& name) {
        engine::gl::WritePng(std::string(GUI_OUTPUT_DIR) + "/" + name, Width, Height, rgba);
    }

    std::unique_ptr<WindowedGame> Game;
    std::filesystem::path Dir;
};

TEST_F(CrossPromoWindowTest, InterstitialAndBannerFromTheBundledFeedOpenTheirStorePages) {
    const CrossPromoLayout layout = ReadLayout();
    GameWindow window;
    StartGame(window);

    // The banners show pictures of the bundled feed over the page.
    auto bannersShown = [&](const std::vector<std::uint8_t>& rgba) {
        return !Near(PixelAt(rgba, layout.RectBanner.Center()), layout.Page, 10) &&
               !Near(PixelAt(rgba, layout.IconBanner.Center()), layout.Page, 10);
    };
    std::vector<std::uint8_t> page = CaptureUntil(window, bannersShown);
    Save(page, "crosspromo-banners.png");
    ASSERT_TRUE(bannersShown(page)) << "the banners never appeared";

    // The mode button shows the interstitial once its picture has arrived (it may come after the
    // banners'; before, the button shows nothing): a dark backdrop over the page, the picture on it.
    const engine::Vector2 corner{10, 10};
    auto backdropShown = [&](const std::vector<std::uint8_t>& rgba) {
        Rgb c = PixelAt(rgba, corner);
        return c.R + c.G + c.B < (layout.Page.R + layout.Page.G + layout.Page.B) / 2;
    };
    std::vector<std::uint8_t> shown;
    int tries = 0;
    do {
        ASSERT_TRUE(window.Click(layout.Hill.Center()));
        shown = CaptureUntil(window, backdropShown, 60);
    } while (!backdropShown(shown) && ++tries < 20);
    Save(shown, "crosspromo-interstitial.png");
    ASSERT_TRUE(backdropShown(shown)) << "the interstitial did not appear";
    EXPECT_FALSE(Near(PixelAt(shown, layout.Picture.Center()), layout.Page, 10));

    // A real click on the picture reaches the opener with the entry's store page.
    ASSERT_TRUE(window.Click(layout.Picture.Center()));
    std::vector<std::string> links = LinksOnceThereAre(1);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].rfind("https://play.google.com/store/apps/details?id=com.example.", 0), 0u)
        << links[0];
    std::vector<std::uint8_t> after =
        CaptureUntil(window, [&](const auto& rgba) { return !backdropShown(rgba); });
    EXPECT_FALSE(backdropShown(after)) << "the tapped interstitial is still over the page";

    // And one on the rectangle banner, which then hides.
    ASSERT_TRUE(window.Click(layout.RectBanner.Center()));
    links = LinksOnceThereAre(2);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1].rfind("https://play.google.com/store/apps/details?id=com.example.", 0), 0u)
        << links[1];
    std::vector<std::uint8_t> gone = CaptureUntil(window, [&](const auto& rgba) {
        return Near(PixelAt(rgba, layout.RectBanner.Center()), layout.Page, 10);
    });
    Save(gone, "crosspromo-after-taps.png");
    EXPECT_TRUE(Near(PixelAt(gone, layout.RectBanner.Center()), layout.Page, 10));
}

// Where the menu puts the buttons on the way to the mode page, and the ad's close button.
struct MenuLayout {
    std::map<std::string, engine::Rect> Rects;
    std::map<std::string, Rgb> Colours;
    // A point of a button's face clear of its label.
    engine::Vector2 Face(const std::string& name) const {
        const engine::Rect& r = Rects.at(name);
        return {r.X + r.Width * 0.12f, r.Y + r.Height * 0.3f};
    }
};

MenuLayout ReadMenuLayout() {
    testsupport::MenuHarness game;
    game.Ui().SetScreenSize(Width, Height);
    for (const char* page : testsupport::MenuPages)
        game.FindAny(page)->GetTransform().LocalPosition.x = 0;
    MenuLayout layout;
    for (const char* name : {"PlayButton", "PlayButtonOnTruckSelection", "HillModeButton", "CpInterImage",
                             "CpInterClose", "CpIconBannerMainMenuBtn"}) {
        engine::GameObject* object = game.FindAny(name);
        layout.Rects[name] = engine::UiLayout::ScreenRectOf(object->GetTransform());
        if (auto* image = object->GetComponent<engine::Image>()) layout.Colours[name] = ToRgb(image->Color);
    }
    return layout;
}

TEST_F(CrossPromoWindowTest, PickingAModeInTheMenuShowsTheInterstitialAndItsClickOpensTheStore) {
    const MenuLayout layout = ReadMenuLayout();
    {
        // A player who has already given consent, so the loading screen goes on to the menu.
        auto prefs = engine::SqlitePreferenceStore::Open(Dir / app::PreferenceFileName);
        prefs->SetString("IsPrivacyPolicyAccepted", "Yes");
        prefs->Save();
    }
    GameWindow window;
    StartGame(window, "");
    ASSERT_TRUE(Game->WaitForScene("MainMenu"));
    auto showing = [&](const std::string& name) {
        return [&layout, name](const std::vector<std::uint8_t>& rgba) {
            return Near(PixelAt(rgba, layout.Face(name)), layout.Colours.at(name));
        };
    };
    // Each page is clicked on once it has finished sliding in and its button shows.
    auto clickWhenShown = [&](const std::string& name) {
        ASSERT_TRUE(Game->WaitAtRest()) << "the screen never came to rest before " << name;
        ASSERT_TRUE(showing(name)(CaptureUntil(window, showing(name), 60))) << name << " did not show";
        Game->Forget();
        ASSERT_TRUE(window.Click(layout.Rects.at(name).Center()));
    };
    ASSERT_TRUE(Game->WaitAtRest());
    ASSERT_TRUE(showing("PlayButton")(CaptureUntil(window, showing("PlayButton"), 60)));
    Save(window.Capture(), "crosspromo-menu-main.png");
    Game->Forget();
    ASSERT_TRUE(window.Click(layout.Rects.at("PlayButton").Center()));
    clickWhenShown("PlayButtonOnTruckSelection");
    clickWhenShown("HillModeButton");

    // Over the level page: the picture from the bundled feed with its countdown on the close button.
    ASSERT_TRUE(Game->WaitAtRest()) << "the level page did not finish sliding in beneath";
    std::vector<std::uint8_t> shown = CaptureUntil(window, showing("CpInterClose"));
    ASSERT_TRUE(showing("CpInterClose")(shown)) << "the interstitial did not appear";
    Save(shown, "crosspromo-menu-interstitial.png");

    ASSERT_TRUE(window.Click(layout.Rects.at("CpInterImage").Center()));
    std::vector<std::string> links = LinksOnceThereAre(1);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].rfind("https://play.google.com/store/apps/details?id=com.example.", 0), 0u)
        << links[0];
    std::vector<std::uint8_t> after =
        CaptureUntil(window, [&](const auto& rgba) { return !showing("CpInterClose")(rgba); });
    Save(after, "crosspromo-menu-after-tap.png");
    EXPECT_FALSE(showing("CpInterClose")(after)) << "the tapped interstitial is still over the page";
}

} // namespace
