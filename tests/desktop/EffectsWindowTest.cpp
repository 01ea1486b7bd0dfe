// The level's effects as a player sees them, in a real window: the effects demo scenes are
// shot with --screenshot and parts of the picture are measured. The shots stay in
// gui-output/ of the build tree for a person to look at.

#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Picture {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Rgba;

    // Pixels in a part of the picture (fractions of its size, from the top left) that pass.
    int Count(float x0, float y0, float x1, float y1, const std::function<bool(int, int, int)>& test) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * Height); y < static_cast<int>(y1 * Height); ++y)
            for (int x = static_cast<int>(x0 * Width); x < static_cast<int>(x1 * Width); ++x) {
                const unsigned char* p = &Rgba[static_cast<size_t>((y * Width + x) * 4)];
                n += test(p[0], p[1], p[2]);
            }
        return n;
    }
    float MeanLight(float x0, float y0, float x1, float y1) const {
        long sum = 0;
        int pixels = Count(x0, y0, x1, y1, [&](int r, int g, int b) {
            sum += r + g + b;
            return true;
        });
        return pixels ? static_cast<float>(sum) / static_cast<float>(pixels * 3) : 0.0f;
    }
};

class EffectsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        fs::create_directories(Output);
    }
    Picture Shoot(const std::string& scene, const std::string& quality = "1") {
        fs::path shot = Output / ("effects-" + scene + (quality == "1" ? "" : "-quality" + quality) + ".png");
        fs::remove(shot);
        testsupport::ChildSettings quiet;
        quiet.Environment = {"SDL_AUDIODRIVER=dummy"};
        testsupport::ChildProcess game({CARGO_TRUCK_EXE, "--windowed", "--size", "960x540", "--ads", "off",
                                        "--data-dir", (Output / "effects-data").string(), "--scene", scene,
                                        "--quality", quality, "--screenshot", shot.string(),
                                        "--screenshot-after", "0.8"},
                                       quiet);
        EXPECT_TRUE(game.Wait());
        EXPECT_EQ(game.ExitCode(), 0) << scene;
        Picture picture;
        int channels = 0;
        unsigned char* data = stbi_load(shot.string().c_str(), &picture.Width, &picture.Height, &channels, 4);
        if (!data) {
            ADD_FAILURE() << "no screenshot of " << scene;
            return picture;
        }
        picture.Rgba.assign(data, data + static_cast<size_t>(picture.Width * picture.Height * 4));
        stbi_image_free(data);
        return picture;
    }

    fs::path Output = GUI_OUTPUT_DIR;
};

TEST_F(EffectsWindowTest, MinimapShowsTheRouteAndTheTruckInItsCorner) {
    Picture shot = Shoot("EffectsNight");
    auto routeYellow = [](int r, int g, int b) { return r > 200 && g > 150 && b < 110; };
    auto arrowRed = [](int r, int g, int b) { return r > 200 && g < 120 && b < 110; };
    EXPECT_GT(shot.Count(0.75f, 0, 1, 0.35f, routeYellow), 40);
    EXPECT_GT(shot.Count(0.75f, 0, 1, 0.35f, arrowRed), 4);
    EXPECT_EQ(shot.Count(0, 0.4f, 0.7f, 1, routeYellow), 0) << "the route shows only on the map";
}

// The map's camera looks down from high above the level: at every quality it reaches the
// ground, white in the snow look, however short the quality's draw distance.
TEST_F(EffectsWindowTest, TheMinimapShowsTheGroundAtEveryQuality) {
    for (const char* quality : {"0", "1", "2"})
        EXPECT_GT(Shoot("EffectsSnow", quality).MeanLight(0.86f, 0.08f, 0.95f, 0.25f), 150)
            << "quality " << quality;
}

TEST_F(EffectsWindowTest, TheSnowLookCoversTheGroundTheGreenLookDoesNot) {
    // The terrain's layer list and the road's picture are swapped per look.
    EXPECT_GT(Shoot("EffectsSnow").MeanLight(0.03f, 0.80f, 0.20f, 0.95f), 200);
    EXPECT_LT(Shoot("EffectsDay").MeanLight(0.03f, 0.80f, 0.20f, 0.95f), 160);
}

TEST_F(EffectsWindowTest, HeadlightsLightTheGroundAheadAtNight) {
    Picture shot = Shoot("EffectsNight");
    float ahead = shot.MeanLight(0.39f, 0.49f, 0.42f, 0.55f); // the grass left of the road, in the cone
    float aside = shot.MeanLight(0.03f, 0.80f, 0.20f, 0.95f); // grass behind the truck
    EXPECT_GT(ahead, aside * 2.0f) << ahead << " against " << aside;
}

struct Weather {
    const char* Scene;
    std::function<bool(int, int, int)> Particle; // a flake's or a streak's pixel on that sky
    int AtLeast;
};

TEST_F(EffectsWindowTest, WeatherFallsAroundTheTruck) {
    const Weather cases[] = {
        {"EffectsSnow", [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }, 10},
        {"EffectsRain", [](int r, int, int b) { return b > 110 && b > r + 10; }, 60},
        {"EffectsDay", [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }, 0},
    };
    for (const Weather& c : cases) {
        Picture shot = Shoot(c.Scene);
        int found = shot.Count(0, 0, 0.7f, 0.15f, c.Particle); // sky only, left of the map
        if (c.AtLeast > 0)
            EXPECT_GE(found, c.AtLeast) << c.Scene;
        else
            EXPECT_EQ(found, 0) << c.Scene << ": a clear sky has no flakes";
    }
}

} // namespace
