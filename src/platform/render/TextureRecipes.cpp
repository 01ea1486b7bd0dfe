/*
 * Paints small surface tiles in memory from a table of two colours, a seed and a streak share.
 * Make() looks a name up in that table and hands the row to Paint(), which does the pixel work;
 * Speckle() sends a row of its own down the same path. The layer lists call Make() for each entry,
 * so every call paints new textures and nothing is cached here.
 */
#include "platform/render/TextureRecipes.h"

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

struct Recipe {
    const char* Name;
    Color A, B;
    unsigned Seed;
    float Lines; // share of the tile's rows drawn as a lighter streak (tyre tracks, layered rock)
};

constexpr Recipe Recipes[] = {
    {"Grass", {0.36f, 0.62f, 0.25f, 1}, {0.46f, 0.72f, 0.3f, 1}, 1, 0},
    {"Dirt", {0.45f, 0.36f, 0.25f, 1}, {0.56f, 0.46f, 0.33f, 1}, 4, 0},
    {"Rock", {0.5f, 0.47f, 0.42f, 1}, {0.62f, 0.6f, 0.55f, 1}, 2, 0.15f},
    {"Snow", {0.9f, 0.92f, 0.96f, 1}, {1, 1, 1, 1}, 3, 0},
    {"Road", {0.27f, 0.27f, 0.29f, 1}, {0.36f, 0.36f, 0.38f, 1}, 5, 0},
    {"RoadSide", {0.55f, 0.5f, 0.42f, 1}, {0.68f, 0.63f, 0.54f, 1}, 6, 0},
    {"RockSnow", {0.72f, 0.74f, 0.78f, 1}, {0.96f, 0.97f, 1, 1}, 7, 0.3f},
    {"RoadSnow", {0.6f, 0.62f, 0.66f, 1}, {0.88f, 0.9f, 0.94f, 1}, 8, 0.1f},
    {"RoadSideSnow", {0.86f, 0.88f, 0.92f, 1}, {0.98f, 0.98f, 1, 1}, 9, 0},
    {"Water", {0.55f, 0.75f, 0.9f, 1}, {0.85f, 0.95f, 1, 1}, 10, 0.25f},
};

// Clamps first, then adds 0.5 so the cast rounds instead of truncating: 0.5 becomes 127.5 + 0.5 =
// 128, and 1 becomes 255.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::shared_ptr<Texture> Paint(const Recipe& r) {
    constexpr int size = 64;
    Random rng(r.Seed);
    auto unit = [&rng] { return rng.Value(); };
    std::vector<bool> streak(size);
    // Streaks are decided per row before any pixel, from the same generator; changing the number
    // or order of draws changes every picture.
    for (int y = 0; y < size; ++y)
        streak[static_cast<size_t>(y)] = unit() < r.Lines;
    std::vector<std::uint8_t> pixels(size * size * 4);
    for (int i = 0; i < size * size; ++i) {
        // The product of two draws leans towards 0, so colour A dominates: 0.5 and 0.5 give 0.25,
        // a quarter of the way to B.
        float t = unit() * unit();
        if (streak[static_cast<size_t>(i / size)]) t = std::min(1.0f, t + 0.35f);
        pixels[static_cast<size_t>(i) * 4 + 0] = Byte(r.A.r + (r.B.r - r.A.r) * t);
        pixels[static_cast<size_t>(i) * 4 + 1] = Byte(r.A.g + (r.B.g - r.A.g) * t);
        pixels[static_cast<size_t>(i) * 4 + 2] = Byte(r.A.b + (r.B.b - r.A.b) * t);
        pixels[static_cast<size_t>(i) * 4 + 3] = 255;
    }
    return std::make_shared<Texture>(size, size, std::move(pixels), r.Name);
}

} // namespace

std::shared_ptr<Texture> TextureRecipes::Make(const std::string& name) {
    for (const Recipe& r : Recipes)
        if (name == r.Name) return Paint(r);
    Log::Warning("no texture recipe named '" + name + "'");
    return nullptr;
}

std::vector<std::string> TextureRecipes::Names() {
    std::vector<std::string> names;
    for (const Recipe& r : Recipes)
        names.emplace_back(r.Name);
    return names;
}

std::shared_ptr<Texture> TextureRecipes::Speckle(Color a, Color b, unsigned seed, std::string name) {
    std::shared_ptr<Texture> tile = Paint({"", a, b, seed, 0});
    // Recipe holds only a char pointer, so the caller's string is moved in after painting.
    tile->Name = std::move(name);
    return tile;
}

std::vector<TerrainLayer> TextureRecipes::GreenLayers() {
    return {{Make("Grass"), 6}, {Make("Rock"), 8}, {Make("Snow"), 10}};
}

std::vector<TerrainLayer> TextureRecipes::SnowLayers() {
    return {{Make("Snow"), 6}, {Make("RockSnow"), 8}, {Make("Snow"), 10}};
}

} // namespace engine
