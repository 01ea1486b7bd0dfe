// A dialog that shrinks away as it closes keeps its text as it was at full size, drawn smaller:
// the line neither breaks anew nor changes its shape from frame to frame. Drawn in a real window,
// the game run in this process; the pictures stay in gui-output/ for a person to look at.

#include "InProcessWindowGame.h"

#include "frontend/MainMenu.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiLayout.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The white letters inside a part of a screenshot: their bounding box and how many bands of
// rows (lines of text) they fill.
struct Ink {
    int Lines = 0;
    int Left = 1 << 20, Right = -1, Top = 1 << 20, Bottom = -1;
    float Aspect() const { return Right < Left ? 0 : float(Right - Left + 1) / float(Bottom - Top + 1); }
};

Ink InkOf(const std::string& path, engine::Rect area) {
    Ink ink;
    int width = 0, height = 0, channels = 0;
    unsigned char* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!rgba) return ink;
    bool inLine = false;
    for (int y = std::max(0, int(area.Y)); y < std::min(height, int(area.Max().y)); ++y) {
        bool any = false;
        for (int x = std::max(0, int(area.X)); x < std::min(width, int(area.Max().x)); ++x) {
            const unsigned char* p = rgba + (size_t(y) * size_t(width) + size_t(x)) * 4;
            if (p[0] < 140 || p[1] < 140 || p[2] < 140) continue;
            any = true;
            ink.Left = std::min(ink.Left, x), ink.Right = std::max(ink.Right, x);
            ink.Top = std::min(ink.Top, y), ink.Bottom = std::max(ink.Bottom, y);
        }
        if (any && !inLine) ++ink.Lines;
        inLine = any;
    }
    stbi_image_free(rgba);
    return ink;
}

class DialogTextWindowTest : public windowtest::InProcessWindowGame {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        std::filesystem::create_directories(GUI_OUTPUT_DIR);
        app::DesktopOptions options = MenuOptions();
        options.FixedStep = 1.0f / 60;
        options.FrameCap = 0;
        StartAtMenu(options);
    }
    // The screenshot's part the dialog's line lies in, in pixels from the top left: the line's own
    // rectangle, twice as tall, so lines that broke anew would show in it too.
    engine::Rect AroundTheLine(engine::GameObject& line) {
        engine::Rect r = engine::UiLayout::ScreenRectOf(line.GetTransform());
        int width = 0, height = 0;
        Game->Window().DrawableSize(width, height);
        return {r.X, float(height) - r.Max().y - r.Height * 0.5f, r.Width, r.Height * 2};
    }
};

TEST_F(DialogTextWindowTest, AShrinkingDialogsLineKeepsItsShape) {
    game::MainMenu& menu = *game::MainMenu::Instance.Get();
    engine::GameObject& panel = *World().FindIncludingInactive("FreeCoinsPanel");
    engine::GameObject& line = *World().FindIncludingInactive("FreeCoinsOffer");
    menu.ShowObjectWithScale(panel);
    Frames(90);
    Ink whole;
    for (float scale : {1.0f, 0.6f, 0.3f, 0.15f}) {
        engine::Tween::Kill(panel.GetTransform());
        panel.GetTransform().LocalScale = engine::Vector3::One() * scale;
        Frames(2);
        std::string path =
            std::string(GUI_OUTPUT_DIR) + "/dialog-shrinking-" + std::to_string(int(scale * 100)) + ".png";
        Game->RequestScreenshot(path);
        Frames(2);
        Ink ink = InkOf(path, AroundTheLine(line));
        std::printf("at %.2f: %d line(s), %d x %d pixels of ink\n", scale, ink.Lines,
                    ink.Right - ink.Left + 1, ink.Bottom - ink.Top + 1);
        ASSERT_GT(ink.Right, ink.Left) << "no letters at " << scale << "; see " << path;
        if (scale == 1.0f) {
            whole = ink;
            continue;
        }
        EXPECT_EQ(ink.Lines, whole.Lines) << "the line broke anew at " << scale << "; see " << path;
        EXPECT_NEAR(ink.Aspect(), whole.Aspect(), whole.Aspect() * 0.15f) << "its shape changed at " << scale;
        EXPECT_NEAR(float(ink.Right - ink.Left + 1), float(whole.Right - whole.Left + 1) * scale,
                    float(whole.Right - whole.Left + 1) * 0.1f + 3)
            << "drawn at the panel's size at " << scale;
    }
}

} // namespace
