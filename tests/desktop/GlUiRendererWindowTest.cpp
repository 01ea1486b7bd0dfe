// The UI renderer in a real GL context under the virtual display: quads gathered into fewer
// batches draw exactly the pixels that drawing each quad on its own does, and text read texel
// for pixel looks as it does filtered.
#include "platform/backends/gl/GlUiRenderer.h"
#include "platform/backends/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::gl::UiQuad;

// The window, the UI pass and the pixel readback share this size, so one unit of a quad is one
// pixel.
constexpr int Width = 320, Height = 200;

// Public rather than protected, because the scene builders below are lambdas that reach Button,
// Label and Icon through a reference to this fixture.
class GlUiRendererWindowTest : public ::testing::Test {
public:
    // Order matters: the window brings the GL context, which the renderer and the textures then
    // need. A skip or a failed assertion returns early and leaves both texture ids at zero.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        engine::sdl::WindowSettings settings;
        settings.Width = Width;
        settings.Height = Height;
        settings.Vsync = false;
        ASSERT_TRUE(Window.Open(settings));
        ASSERT_TRUE(Ui.Initialise());
        // The same 24 by 10 as the label quads, so one texel falls on one pixel.
        Label = MakeTexture(24, 10);
        Icon = MakeTexture(16, 16);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a skipped or failed SetUp. A zero id means the
        // texture was not made, and there may then be no context to call GL in.
        if (Label) glDeleteTextures(1, &Label);
        if (Icon) glDeleteTextures(1, &Icon);
    }

    // A texture of soft-edged stripes, alpha varying, like a line of text.
    static GLuint MakeTexture(int w, int h) {
        std::vector<unsigned char> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Neighbouring texels differ sharply, so a small shift in sampling shows: along
                // row 0, x = 6 gives 222 and x = 7 gives 259, which wraps to 3.
                auto a = static_cast<unsigned char>((x * 37 + y * 11) % 256);
                pixels.insert(pixels.end(), {static_cast<unsigned char>(200 + x % 50), 255,
                                             static_cast<unsigned char>(y * 20), a});
            }
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // Four bytes a texel keep each row a multiple of four long, as GL's default unpack
        // alignment expects.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return id;
    }

    // Draws the quads over a grey background in one pass, each on its own when asked (the clip
    // window ends every batch), and returns the pixels.
    std::vector<unsigned char> Draw(const std::vector<UiQuad>& quads, bool oneByOne) {
        glClearColor(0.3f, 0.4f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Ui.Begin(Width, Height);
        for (const UiQuad& quad : quads) {
            Ui.Draw(quad);
            // Called after the quad, so that the quad just given is closed off before the next one
            // arrives.
            if (oneByOne) Ui.SetScissor(0, 0, 0, 0);
        }
        Ui.End();
        // Read after End, when the pass is complete, and without a buffer swap. GL returns the
        // bottom row first, which makes no difference when two results are compared whole.
        std::vector<unsigned char> pixels(static_cast<size_t>(Width) * Height * 4);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static UiQuad Box(float x, float y, float w, float h, engine::Color tint, float radius = 0,
                      GLuint texture = 0) {
        UiQuad q;
        q.X = x;
        q.Y = y;
        q.Width = w;
        q.Height = h;
        q.Tint = tint;
        q.Radius = radius;
        q.Texture = texture;
        // Only rounded boxes get a soft edge here; callers change this and the other fields
        // afterwards where a scene needs it.
        q.Softness = radius > 0 ? 1.5f : 0;
        return q;
    }

    // A rounded button with its drop shadow and a label on it, as the painter draws them.
    void Button(std::vector<UiQuad>& quads, float x, float y) {
        // The shadow reaches 3 pixels past each side and 8 below the 60 by 30 button. It goes in
        // first because later quads paint over earlier ones.
        UiQuad shadow = Box(x - 3, y + 2, 66, 36, {0, 0, 0, 0.28f}, 12);
        shadow.Softness = 8;
        quads.push_back(shadow);
        quads.push_back(Box(x, y, 60, 30, {0.9f, 0.2f, 0.2f, 1}, 10));
        // Centred: 18 + 24 + 18 makes the width of 60 and 10 + 10 + 10 the height of 30. Whole x
        // and y keep the label on whole pixels, which the texel-exact flag relies on.
        UiQuad label = Box(x + 18, y + 10, 24, 10, {1, 1, 1, 1}, 0, Label);
        label.TexelExact = true;
        quads.push_back(label);
    }

    // Members are destroyed in reverse order, so the renderer goes before the window that holds
    // its context.
    engine::sdl::SdlWindow Window;
    engine::gl::GlUiRenderer Ui;
    GLuint Label = 0, Icon = 0;
};

// The quads drawn one by one are the reference. The comparison is byte for byte, so one pixel
// blended in a different order fails it.
TEST_F(GlUiRendererWindowTest, GatheredBatchesDrawTheSamePixelsAsQuadsDrawnOneByOne) {
    struct Case {
        std::string Name;
        std::function<void(GlUiRendererWindowTest&, std::vector<UiQuad>&)> Build;
    };
    const std::vector<Case> cases = {
        {"a row of labelled buttons",
         [](GlUiRendererWindowTest& t, std::vector<UiQuad>& q) {
             // At a step of 75 the shadow quads, 66 wide, stay 9 pixels apart: the first covers x
             // 7 to 73 and the second starts at 82.
             for (int i = 0; i < 4; ++i)
                 t.Button(q, 10 + 75.0f * static_cast<float>(i), 20);
         }},
        {"buttons on a panel with a dimmed page under it",
         [](GlUiRendererWindowTest& t, std::vector<UiQuad>& q) {
             q.push_back(Box(0, 0, Width, Height, {0, 0, 0, 0.5f}));
             q.push_back(Box(20, 40, 280, 140, {0.2f, 0.2f, 0.25f, 0.95f}, 16));
             t.Button(q, 40, 60);
             t.Button(q, 130, 60);
             t.Button(q, 85, 120);
         }},
        {"a picture, a colour over it, the same picture over that",
         [](GlUiRendererWindowTest& t, std::vector<UiQuad>& q) {
             q.push_back(Box(30, 30, 64, 64, {1, 1, 1, 1}, 0, t.Icon));
             // Covers x and y 50 to 114, between pictures at 30 to 94 and 70 to 134. If the second
             // picture joined the first one's batch because they share a texture, it would end up
             // under this colour where they overlap.
             q.push_back(Box(50, 50, 64, 64, {0.1f, 0.8f, 0.1f, 0.7f}));
             q.push_back(Box(70, 70, 64, 64, {1, 1, 1, 1}, 0, t.Icon));
             q.push_back(Box(200, 30, 64, 64, {1, 1, 1, 1}, 8, t.Icon)); // apart: may join the first
         }},
        {"fill amounts, a sweep and labels across them",
         [](GlUiRendererWindowTest& t, std::vector<UiQuad>& q) {
             UiQuad bar = Box(20, 150, 200, 20, {0.9f, 0.7f, 0.1f, 1}, 6);
             bar.ClipX1 = 0.6f;
             q.push_back(bar);
             UiQuad dial = Box(240, 120, 60, 60, {0.2f, 0.6f, 1, 1}, 30);
             dial.Sweep = 0.7f;
             q.push_back(dial);
             // Lies across the bar's top edge: the label covers y 145 to 155 and the bar begins at
             // 150.
             UiQuad over = Box(100, 145, 24, 10, {1, 1, 1, 1}, 0, t.Label);
             over.TexelExact = true;
             q.push_back(over);
             // Centred on the dial and left without the texel-exact flag, so the scene mixes both
             // ways of reading the same texture.
             UiQuad onDial = Box(258, 145, 24, 10, {1, 1, 1, 1}, 0, t.Label);
             q.push_back(onDial);
             t.Button(q, 20, 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<UiQuad> quads;
        c.Build(*this, quads);
        const std::vector<unsigned char> alone = Draw(quads, true);
        // Taken before the next Draw, as the comparison needs the count of one pass alone.
        const int callsAlone = Ui.DrawCalls();
        const std::vector<unsigned char> gathered = Draw(quads, false);
        EXPECT_TRUE(gathered == alone) << "the gathered batches changed the picture";
        // Equal counts are allowed, since overlapping quads may leave nothing to gather.
        EXPECT_LE(Ui.DrawCalls(), callsAlone);
    }
}

// Four buttons may cost no more calls than one. That takes gathering shadows, bodies and labels
// across buttons, past quads queued in between, which keeps the picture only because the buttons
// do not overlap.
TEST_F(GlUiRendererWindowTest, LabelledButtonsApartShareTheirDrawCalls) {
    std::vector<UiQuad> one, four;
    Button(one, 10, 20);
    for (int i = 0; i < 4; ++i)
        Button(four, 10 + 75.0f * static_cast<float>(i), 20);
    Draw(one, false);
    const int callsForOne = Ui.DrawCalls();
    Draw(four, false);
    EXPECT_EQ(Ui.DrawCalls(), callsForOne);
}

TEST_F(GlUiRendererWindowTest, TextReadTexelForPixelLooksAsFiltered) {
    // At whole pixels it is drawn unfiltered; off them the flag is ignored and it stays filtered.
    for (float x : {40.0f, 40.5f}) {
        SCOPED_TRACE(x);
        UiQuad text = Box(x, 60, 24, 10, {1, 1, 1, 0.9f}, 0, Label);
        const std::vector<unsigned char> filtered = Draw({text}, false);
        text.TexelExact = true;
        EXPECT_TRUE(Draw({text}, false) == filtered);
    }
}

TEST_F(GlUiRendererWindowTest, ARoundedButtonShowsItsTintInsideAndTheBackgroundPastItsCorner) {
    // The point (160, 90) is the box's centre. The point (102, 52) is about 25.5 pixels from the
    // corner arc's centre at (120, 70), well outside the radius of 20 and its 1.5 soft edge.
    const std::vector<unsigned char> pixels = Draw({Box(100, 50, 120, 80, {1, 0.5f, 0, 0.8f}, 20)}, false);
    auto at = [&pixels](int x, int y) { // from the top left, as the quads are placed
        // Turns the row over, as GL's first row is the bottom one: y = 0 reads row 199.
        const size_t i = (static_cast<size_t>(Height - 1 - y) * Width + static_cast<size_t>(x)) * 4;
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    // 0.8 of the tint over the background (0.3, 0.4, 0.5).
    const std::vector<int> inside = at(160, 90), corner = at(102, 52), background = at(10, 10);
    // Red comes to 255 * 0.86, about 219; the tolerance of 2 takes up rounding in the blend.
    EXPECT_NEAR(inside[0], 255 * (0.8 + 0.2 * 0.3), 2);
    EXPECT_NEAR(inside[1], 255 * (0.4 + 0.2 * 0.4), 2);
    EXPECT_NEAR(inside[2], 255 * (0.2 * 0.5), 2);
    // Compared exactly with a pixel of the same picture, so the rounding of the clear colour
    // cancels out.
    EXPECT_EQ(corner, background);
}

} // namespace
