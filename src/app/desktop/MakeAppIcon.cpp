// Build step: draws the game's icon (a red truck with a yellow load on a rounded sky-blue tile),
// as a PNG of a given size or as a scalable SVG from the same shapes, so no picture is kept in
// the repository.
//   make_app_icon OUTPUT.png [SIZE]
//   make_app_icon OUTPUT.svg

#include "platform/backends/gl/PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A rounded box or a disc, in shares of the icon's size; clipped to the tile when Clipped.
struct Shape {
    float X0, Y0, X1, Y1, Radius;
    std::uint8_t R, G, B;
    bool Clipped = false;
};

Shape Disc(float cx, float cy, float radius, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {cx - radius, cy - radius, cx + radius, cy + radius, radius, r, g, b};
}

const Shape Tile{0.02f, 0.02f, 0.98f, 0.98f, 0.2f, 90, 165, 230};

std::vector<Shape> IconShapes() {
    std::vector<Shape> shapes = {
        Tile,
        {0.02f, 0.68f, 0.98f, 0.98f, 0.0f, 95, 170, 80, true}, // grass
        {0.12f, 0.36f, 0.62f, 0.66f, 0.03f, 255, 190, 40},     // load
        {0.62f, 0.30f, 0.88f, 0.66f, 0.05f, 220, 50, 40},      // cab
        {0.68f, 0.36f, 0.83f, 0.48f, 0.02f, 170, 215, 245},    // window
        {0.10f, 0.62f, 0.90f, 0.70f, 0.02f, 60, 62, 68},       // chassis
    };
    for (float x : {0.24f, 0.44f, 0.76f}) {
        shapes.push_back(Disc(x, 0.72f, 0.085f, 30, 30, 34));
        shapes.push_back(Disc(x, 0.72f, 0.035f, 170, 170, 175));
    }
    return shapes;
}

struct Canvas {
    int Size;
    std::vector<std::uint8_t> Pixels;
    explicit Canvas(int size) : Size(size), Pixels(static_cast<size_t>(size) * size * 4, 0) {}

    // How much of pixel (x, y) the shape covers, its edge smoothed over one pixel.
    float Cover(const Shape& s, int x, int y) const {
        float px = (static_cast<float>(x) + 0.5f) / static_cast<float>(Size);
        float py = (static_cast<float>(y) + 0.5f) / static_cast<float>(Size);
        float cx = std::clamp(px, s.X0 + s.Radius, s.X1 - s.Radius);
        float cy = std::clamp(py, s.Y0 + s.Radius, s.Y1 - s.Radius);
        float d = std::hypot(px - cx, py - cy) - s.Radius;
        return std::clamp(0.5f - d * static_cast<float>(Size), 0.0f, 1.0f);
    }
    void Paint(const Shape& s) {
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                Blend(x, y, s, s.Clipped ? std::min(Cover(s, x, y), Cover(Tile, x, y)) : Cover(s, x, y));
    }
    void Blend(int x, int y, const Shape& s, float cover) {
        if (cover <= 0) return;
        std::uint8_t* p = &Pixels[(static_cast<size_t>(y) * Size + static_cast<size_t>(x)) * 4];
        const std::uint8_t c[3] = {s.R, s.G, s.B};
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<std::uint8_t>(p[i] + (c[i] - p[i]) * cover);
        p[3] = static_cast<std::uint8_t>(std::max<float>(p[3], 255 * cover));
    }
};

std::string Number(float share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", share * 256);
    return text;
}

// The same shapes on a 256-unit canvas; the grass is clipped to the tile as in the pictures.
std::string Svg(const std::vector<Shape>& shapes) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        "  <defs><clipPath id=\"tile\"><rect x=\"" +
        Number(Tile.X0) + "\" y=\"" + Number(Tile.Y0) + "\" width=\"" + Number(Tile.X1 - Tile.X0) +
        "\" height=\"" + Number(Tile.Y1 - Tile.Y0) + "\" rx=\"" + Number(Tile.Radius) +
        "\"/></clipPath></defs>\n";
    for (const Shape& s : shapes) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", s.R, s.G, s.B);
        out += "  <rect x=\"" + Number(s.X0) + "\" y=\"" + Number(s.Y0) + "\" width=\"" +
               Number(s.X1 - s.X0) + "\" height=\"" + Number(s.Y1 - s.Y0) + "\" rx=\"" + Number(s.Radius) +
               "\" fill=\"" + colour + "\"" + (s.Clipped ? " clip-path=\"url(#tile)\"" : "") + "/>\n";
    }
    return out + "</svg>\n";
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_app_icon OUTPUT.png [SIZE] | OUTPUT.svg\n");
        return 2;
    }
    const std::string output = argv[1];
    const std::vector<Shape> shapes = IconShapes();
    if (EndsWith(output, ".svg")) {
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << Svg(shapes);
        out.close();
        return out ? 0 : 1;
    }
    int size = argc > 2 ? std::clamp(std::atoi(argv[2]), 16, 1024) : 256;
    Canvas icon(size);
    for (const Shape& s : shapes)
        icon.Paint(s);
    return engine::gl::WritePng(output, size, size, icon.Pixels) ? 0 : 1;
}
