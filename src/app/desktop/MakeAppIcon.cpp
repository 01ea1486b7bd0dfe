// Build step: draws the game's icon (a red truck with a yellow load on a rounded sky-blue tile)
// and writes it as a PNG, so no picture is kept in the repository.
//   make_app_icon OUTPUT.png [SIZE]

#include "platform/backends/gl/PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Canvas {
    int Size;
    std::vector<std::uint8_t> Pixels;
    explicit Canvas(int size) : Size(size), Pixels(static_cast<size_t>(size) * size * 4, 0) {}

    // Fills a rounded rectangle given in shares of the icon's size, smoothing its edge.
    void Box(float x0, float y0, float x1, float y1, float radius, std::uint8_t r, std::uint8_t g,
             std::uint8_t b) {
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                float px = (static_cast<float>(x) + 0.5f) / static_cast<float>(Size);
                float py = (static_cast<float>(y) + 0.5f) / static_cast<float>(Size);
                float cx = std::clamp(px, x0 + radius, x1 - radius),
                      cy = std::clamp(py, y0 + radius, y1 - radius);
                float d = std::hypot(px - cx, py - cy) - radius;
                float cover = std::clamp(0.5f - d * static_cast<float>(Size), 0.0f, 1.0f);
                Blend(x, y, r, g, b, cover);
            }
    }
    void Disc(float cx, float cy, float radius, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        Box(cx - radius, cy - radius, cx + radius, cy + radius, radius, r, g, b);
    }
    void Blend(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, float cover) {
        if (cover <= 0) return;
        std::uint8_t* p = &Pixels[(static_cast<size_t>(y) * Size + static_cast<size_t>(x)) * 4];
        const std::uint8_t c[3] = {r, g, b};
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<std::uint8_t>(p[i] + (c[i] - p[i]) * cover);
        p[3] = static_cast<std::uint8_t>(std::max<float>(p[3], 255 * cover));
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_app_icon OUTPUT.png [SIZE]\n");
        return 2;
    }
    int size = argc > 2 ? std::clamp(std::atoi(argv[2]), 16, 1024) : 256;
    Canvas icon(size);
    icon.Box(0.02f, 0.02f, 0.98f, 0.98f, 0.2f, 90, 165, 230); // sky tile
    icon.Box(0.02f, 0.68f, 0.98f, 0.98f, 0.0f, 95, 170, 80);  // grass
    icon.Box(0.02f, 0.78f, 0.98f, 0.98f, 0.2f, 95, 170, 80);
    icon.Box(0.12f, 0.36f, 0.62f, 0.66f, 0.03f, 255, 190, 40);  // load
    icon.Box(0.62f, 0.30f, 0.88f, 0.66f, 0.05f, 220, 50, 40);   // cab
    icon.Box(0.68f, 0.36f, 0.83f, 0.48f, 0.02f, 170, 215, 245); // window
    icon.Box(0.10f, 0.62f, 0.90f, 0.70f, 0.02f, 60, 62, 68);    // chassis
    for (float x : {0.24f, 0.44f, 0.76f}) {
        icon.Disc(x, 0.72f, 0.085f, 30, 30, 34);
        icon.Disc(x, 0.72f, 0.035f, 170, 170, 175);
    }
    // Round the tile's corners off the grass too.
    Canvas mask(size);
    mask.Box(0.02f, 0.02f, 0.98f, 0.98f, 0.2f, 255, 255, 255);
    for (size_t i = 3; i < icon.Pixels.size(); i += 4)
        icon.Pixels[i] = std::min(icon.Pixels[i], mask.Pixels[i]);
    return engine::gl::WritePng(argv[1], size, size, icon.Pixels) ? 0 : 1;
}
