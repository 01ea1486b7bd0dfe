// Build step: draws the pictures of the bundled cross-promotion feed, three other games of the
// maker (a hill bus, a farm tractor, a fuel tanker), each as an icon, a rectangle banner and a
// full-screen interstitial, so no picture is kept in the repository.
//   make_cp_art OUTPUT_DIRECTORY

#include "platform/backends/gl/PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t R, G, B;
};

struct Canvas {
    int Width, Height;
    std::vector<std::uint8_t> Pixels;
    Canvas(int width, int height)
        : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height * 4, 0) {}

    // Fills a rounded rectangle given in shares of the height (x0, x1 in shares of the height as
    // well, so shapes keep their proportions on any canvas); smooth edges.
    void Box(float x0, float y0, float x1, float y1, float radius, Rgb c) {
        float scale = static_cast<float>(Height);
        int left = std::max(0, static_cast<int>(x0 * scale) - 1),
            right = std::min(Width, static_cast<int>(x1 * scale) + 2);
        int top = std::max(0, static_cast<int>(y0 * scale) - 1),
            bottom = std::min(Height, static_cast<int>(y1 * scale) + 2);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                float px = (static_cast<float>(x) + 0.5f) / scale,
                      py = (static_cast<float>(y) + 0.5f) / scale;
                // Signed distance to the rounded rectangle: negative inside.
                float qx = std::abs(px - (x0 + x1) / 2) - ((x1 - x0) / 2 - radius);
                float qy = std::abs(py - (y0 + y1) / 2) - ((y1 - y0) / 2 - radius);
                float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                          std::min(std::max(qx, qy), 0.0f) - radius;
                Blend(x, y, c, std::clamp(0.5f - d * scale, 0.0f, 1.0f));
            }
    }
    void Disc(float cx, float cy, float radius, Rgb c) {
        Box(cx - radius, cy - radius, cx + radius, cy + radius, radius, c);
    }
    void Wheel(float cx, float cy, float radius) {
        Disc(cx, cy, radius, {30, 30, 34});
        Disc(cx, cy, radius * 0.42f, {175, 175, 180});
    }
    void Blend(int x, int y, Rgb c, float cover) {
        if (cover <= 0) return;
        std::uint8_t* p = &Pixels[(static_cast<size_t>(y) * Width + static_cast<size_t>(x)) * 4];
        const std::uint8_t v[3] = {c.R, c.G, c.B};
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<std::uint8_t>(p[i] + (v[i] - p[i]) * cover);
        p[3] = static_cast<std::uint8_t>(std::max<float>(p[3], 255 * cover));
    }
    float Aspect() const { return static_cast<float>(Width) / static_cast<float>(Height); }
};

// Sky, hills and ground over the whole canvas.
void Landscape(Canvas& c, Rgb sky, Rgb hills, Rgb ground) {
    float w = c.Aspect();
    c.Box(0, 0, w, 1, 0, sky);
    for (float x = -0.2f; x < w + 0.2f; x += 0.55f)
        c.Disc(x, 0.95f, 0.42f, hills);
    c.Box(0, 0.74f, w, 1, 0, ground);
}

// The vehicles are drawn in a unit box starting at x (shares of the height).
void Bus(Canvas& c, float x) {
    c.Box(x + 0.02f, 0.30f, x + 0.98f, 0.74f, 0.06f, {250, 200, 40});
    for (float wx = x + 0.08f; wx < x + 0.80f; wx += 0.18f)
        c.Box(wx, 0.36f, wx + 0.14f, 0.50f, 0.02f, {170, 215, 245});
    c.Box(x + 0.82f, 0.36f, x + 0.94f, 0.56f, 0.02f, {170, 215, 245});
    c.Box(x + 0.02f, 0.58f, x + 0.98f, 0.62f, 0, {210, 60, 40});
    c.Wheel(x + 0.22f, 0.76f, 0.09f);
    c.Wheel(x + 0.78f, 0.76f, 0.09f);
}

void Tractor(Canvas& c, float x) {
    c.Box(x + 0.10f, 0.46f, x + 0.80f, 0.70f, 0.04f, {60, 160, 70});
    c.Box(x + 0.16f, 0.22f, x + 0.50f, 0.50f, 0.03f, {60, 160, 70});
    c.Box(x + 0.21f, 0.27f, x + 0.45f, 0.44f, 0.02f, {170, 215, 245});
    c.Box(x + 0.66f, 0.30f, x + 0.70f, 0.47f, 0.01f, {60, 62, 68});
    c.Wheel(x + 0.30f, 0.70f, 0.17f);
    c.Wheel(x + 0.74f, 0.76f, 0.10f);
}

void Tanker(Canvas& c, float x) {
    c.Box(x + 0.02f, 0.36f, x + 0.66f, 0.64f, 0.14f, {200, 205, 215});
    c.Box(x + 0.02f, 0.48f, x + 0.66f, 0.52f, 0, {230, 120, 30});
    c.Box(x + 0.70f, 0.34f, x + 0.96f, 0.66f, 0.05f, {40, 90, 200});
    c.Box(x + 0.76f, 0.40f, x + 0.91f, 0.50f, 0.02f, {170, 215, 245});
    c.Box(x + 0.02f, 0.64f, x + 0.96f, 0.70f, 0.01f, {60, 62, 68});
    for (float wx : {0.16f, 0.36f, 0.84f})
        c.Wheel(x + wx, 0.74f, 0.08f);
}

struct Game {
    const char* Name;
    Rgb Sky, Hills, Ground;
    void (*Vehicle)(Canvas&, float);
};

bool Draw(const std::string& path, int width, int height, const Game& game, bool rounded) {
    Canvas c(width, height);
    Landscape(c, game.Sky, game.Hills, game.Ground);
    game.Vehicle(c, (c.Aspect() - 1) / 2);
    if (rounded) {
        Canvas mask(width, height);
        mask.Box(0.02f, 0.02f, mask.Aspect() - 0.02f, 0.98f, 0.18f, {255, 255, 255});
        for (size_t i = 3; i < c.Pixels.size(); i += 4)
            c.Pixels[i] = std::min(c.Pixels[i], mask.Pixels[i]);
    }
    return engine::gl::WritePng(path, width, height, c.Pixels);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_cp_art OUTPUT_DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    const Game games[] = {
        {"bus", {120, 185, 240}, {110, 175, 95}, {95, 150, 80}, Bus},
        {"tractor", {250, 205, 140}, {200, 170, 80}, {150, 110, 60}, Tractor},
        {"tanker", {90, 150, 225}, {150, 160, 175}, {120, 120, 125}, Tanker},
    };
    bool ok = true;
    for (const Game& game : games) {
        std::string base = dir + "/" + game.Name;
        ok = Draw(base + "-icon.png", 256, 256, game, true) && ok;
        ok = Draw(base + "-rect.png", 600, 300, game, true) && ok;
        ok = Draw(base + "-interstitial.png", 1280, 720, game, false) && ok;
    }
    return ok ? 0 : 1;
}
