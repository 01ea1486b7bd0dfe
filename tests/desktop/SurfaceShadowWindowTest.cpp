// The sun's shadows as the scene renderer draws them in a real window: a slab over a flat plain
// darkens the ground under it, hard and soft alike, while the plain beyond the shadow map's reach
// stays as bright as the open ground near the camera; a shadow map kept from an earlier frame
// gives the picture a new one would, and is drawn again the frame anything that casts moves.
// Needs a display (run under xvfb-run).

#include "platform/backends/gl/GlSceneRenderer.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using engine::Vector3;

constexpr int Width = 320, Height = 240;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct ShadowCase {
    int Quality;
    engine::LightShadows Shadows;
};

// A window, the renderer under test and its scene.
class ShadowWindow {
protected:
    void Open() {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        engine::sdl::WindowSettings window;
        window.Width = Width;
        window.Height = Height;
        window.Vsync = false;
        ASSERT_TRUE(Window.Open(window));
        ASSERT_TRUE(Renderer.Initialise());
    }

    // A plain to the horizon, a slab hovering over it and the sun high above; nothing else in
    // view but the magenta the camera clears to.
    void Build(const ShadowCase& c, bool plainCasts = true) {
        auto settings = std::make_shared<engine::RenderSettings>();
        settings->Skybox = nullptr;
        settings->Fog = false;
        settings->QualityLevel = c.Quality;
        Scene.Provide<engine::RenderSettings>(settings);

        engine::GameObject& sun = Scene.CreateGameObject("Sun");
        sun.GetTransform().LocalRotation = engine::Quaternion::Euler(80, 20, 0);
        sun.AddComponent<engine::Light>().Shadows = c.Shadows;

        auto grey = std::make_shared<engine::Material>();
        grey->BaseColor = {0.6f, 0.6f, 0.6f, 1};
        Scene.CreateGameObject("Plain")
            .AddComponent<engine::MeshRenderer>(engine::Mesh::Plane(2000, 2000), grey)
            .CastShadows = plainCasts;
        auto blue = std::make_shared<engine::Material>();
        blue->BaseColor = {0, 0, 1, 1};
        engine::GameObject& slab = Scene.CreateGameObject("Slab");
        Slab = &slab.GetTransform();
        slab.GetTransform().LocalPosition = {0, 3, 10};
        slab.AddComponent<engine::MeshRenderer>(engine::Mesh::Box({6, 0.4f, 6}), blue);

        engine::GameObject& eye = Scene.CreateGameObject("Eye");
        Eye = &eye.GetTransform();
        eye.GetTransform().LocalPosition = {0, 10, -6};
        eye.GetTransform().LookAt({0, 0, 12});
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.BackgroundColor = {1, 0, 1, 1};
    }

    // The next frame of the scene, drawn by this renderer (the one under test unless given).
    std::vector<Rgb> Draw(engine::gl::GlSceneRenderer* renderer = nullptr) {
        if (!renderer) Scene.Tick(1.0f / 60.0f);
        (renderer ? *renderer : Renderer).Render(Scene, Width, Height);
        std::vector<std::uint8_t> rgba(static_cast<size_t>(Width * Height * 4));
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<Rgb> pixels(static_cast<size_t>(Width * Height));
        for (size_t i = 0; i < pixels.size(); ++i) // rows from the top
            pixels[static_cast<size_t>((Height - 1 - static_cast<int>(i) / Width) * Width) + i % Width] = {
                rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]};
        return pixels;
    }

    // The same frame as a renderer that has drawn no shadow map before draws it.
    std::vector<Rgb> DrawnAfresh() {
        engine::gl::GlSceneRenderer fresh;
        EXPECT_TRUE(fresh.Initialise());
        fresh.Render(Scene, Width, Height); // its programs compile
        return Draw(&fresh);
    }

    engine::sdl::SdlWindow Window;
    engine::gl::GlSceneRenderer Renderer;
    engine::World Scene;
    engine::Transform* Slab = nullptr;
    engine::Transform* Eye = nullptr;
};

class SurfaceShadowWindowTest : public ShadowWindow, public ::testing::TestWithParam<ShadowCase> {
protected:
    void SetUp() override { Open(); }
};

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST_P(SurfaceShadowWindowTest, TheSlabShadowsTheGroundUnderItAndThePlainBeyondTheMapStaysLit) {
    Build(GetParam());
    Draw(); // the programs compile
    const std::vector<Rgb> frame = Draw();
    auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * Width + x)]; };
    const Rgb magenta{255, 0, 255};

    // Open ground close to the camera, at the bottom corners, in full sun.
    const Rgb open = at(2, Height - 3);
    ASSERT_FALSE(open == magenta);
    EXPECT_TRUE(Near(open, at(Width - 3, Height - 3), 2));
    ASSERT_GT(open.g, 60);

    // The farthest ground in view, just under the horizon, hundreds of metres out.
    int horizon = 0;
    while (horizon < Height && at(Width / 2, horizon) == magenta)
        ++horizon;
    ASSERT_LT(horizon, Height / 2) << "the plain reaches up the picture to its horizon";
    EXPECT_TRUE(Near(at(Width / 2, horizon + 1), open, 3));
    EXPECT_TRUE(Near(at(5, horizon + 1), open, 3));

    // Ground (not the blue slab) darker than the open ground by a clear margin: the slab's shadow.
    int shadowed = 0;
    for (const Rgb& p : frame)
        if (!(p == magenta) && p.b < p.g + 40 && p.g < open.g * 3 / 4) ++shadowed;
    EXPECT_GT(shadowed, Width * Height / 50) << "the slab's shadow on the ground";
}

// Shadow maps kept from frame to frame, at medium quality (hard shadows, 512 texels over 48 m).
class ShadowMapReuseWindowTest : public ShadowWindow, public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    bool Reused() const { return Renderer.Stats().ShadowMapReused; }
    static constexpr float Texel = 48.0f / 512;
};

TEST_F(ShadowMapReuseWindowTest, AMapKeptForAStillSceneIsDrawnAgainTheFrameACasterMoves) {
    Build({1, engine::LightShadows::Hard});
    Draw();
    const std::vector<Rgb> before = Draw();
    EXPECT_TRUE(Reused()) << "nothing moved";
    Slab->LocalPosition.x += 1.5f;
    const std::vector<Rgb> after = Draw();
    EXPECT_FALSE(Reused()) << "the slab moved";
    EXPECT_NE(after, before) << "the slab and its shadow moved";
    EXPECT_EQ(after, DrawnAfresh());
}

TEST_F(ShadowMapReuseWindowTest, AMapKeptForAMovingCameraGivesThePictureANewMapGives) {
    Build({1, engine::LightShadows::Hard}, false); // the slab alone casts, well inside the map
    Draw();
    for (int step = 0; step < 3; ++step) {
        Eye->LocalPosition += Vector3{0.7f, 0.1f, 0.4f};
        const std::vector<Rgb> frame = Draw();
        EXPECT_TRUE(Reused()) << "step " << step;
        EXPECT_EQ(frame, DrawnAfresh()) << "step " << step;
    }
}

TEST_F(ShadowMapReuseWindowTest, LeftAloneTheMapLagsADriftingCameraByAFewTexelsAndAnInputEndsItAtOnce) {
    Build({1, engine::LightShadows::Hard}); // the plain casts too, over every map's edge
    Draw();
    Eye->LocalPosition.x += Texel;
    Draw();
    EXPECT_FALSE(Reused()) << "a caster over the edge: a new map for every new region";

    Renderer.SetLeftAlone(true);
    Draw();
    Eye->LocalPosition.x += 2 * Texel;
    Draw();
    EXPECT_TRUE(Reused()) << "two texels, within the slack";
    Eye->LocalPosition.x += 3 * Texel;
    Draw();
    EXPECT_FALSE(Reused()) << "five texels from the map's region";
    Eye->LocalPosition.x += Texel;
    Draw();
    EXPECT_TRUE(Reused());

    Renderer.SetLeftAlone(false); // the player touched something
    const std::vector<Rgb> frame = Draw();
    EXPECT_FALSE(Reused());
    EXPECT_EQ(frame, DrawnAfresh());
}

INSTANTIATE_TEST_SUITE_P(HardAndSoft, SurfaceShadowWindowTest,
                         ::testing::Values(ShadowCase{1, engine::LightShadows::Hard},
                                           ShadowCase{2, engine::LightShadows::Soft}));

} // namespace
