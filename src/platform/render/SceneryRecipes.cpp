/*
 * Builds each piece of scenery from simple coloured solids. A recipe makes an empty mesh, lets a
 * MeshKit add boxes, cylinders, cones or lumps to it and returns it, sharing no state with other
 * calls. Most measures are fractions of the requested size, so a piece scales with its box;
 * GuardRail follows a list of points instead. Where one part lies over another, it is made
 * slightly larger or moved outwards so that their faces do not coincide.
 */
#include "platform/render/SceneryRecipes.h"

#include "platform/render/MeshKit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr Color TrunkBrown{0.42f, 0.29f, 0.18f, 1}, Needles{0.16f, 0.42f, 0.2f, 1};
constexpr Color Leaves{0.3f, 0.58f, 0.2f, 1}, SnowWhite{0.93f, 0.95f, 0.98f, 1};
constexpr Color SignYellow{0.98f, 0.8f, 0.1f, 1}, Black{0.08f, 0.08f, 0.09f, 1};
constexpr Color PostGrey{0.55f, 0.57f, 0.6f, 1}, StripeRed{0.86f, 0.12f, 0.1f, 1};
constexpr Color StripeWhite{0.96f, 0.96f, 0.96f, 1};

// The smaller of the two ground sides, so a round tree fits a box that is not square.
float Span(Vector3 size) {
    return std::min(size.x, size.z);
}

// A post with a board on it, the board's face at +z: where the board's centre is and how large.
struct Board {
    Vector3 Centre;
    float Width = 1, Height = 1;
};

// The board takes at most 40% of the height and 80% of the width. For a size 1 across and 2.5 high
// it is 0.8 high with its centre at 2.1, and the post fills the 1.7 below it.
Board SignPost(MeshKit& kit, Vector3 size, Color board, Color rim) {
    const float height = std::min(size.y * 0.4f, size.x * 0.8f);
    const Board b{{0, size.y - height / 2, 0}, size.x, height};
    kit.Cylinder({0, (size.y - height) / 2, -0.04f}, 0.05f, size.y - height, PostGrey, {}, 6);
    kit.Box(b.Centre, {size.x, height, 0.05f}, rim);
    // As thick as the rim but 0.01 further forward, so it covers the rim's middle and leaves a
    // border showing.
    kit.Box(b.Centre + Vector3{0, 0, 0.01f}, {size.x * 0.9f, height * 0.86f, 0.05f}, board);
    return b;
}

} // namespace

std::shared_ptr<Mesh> SceneryRecipes::PineTree(Vector3 size, unsigned seed, bool snowy) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const float h = size.y, r = Span(size) / 2;
    const Color green = MeshKit::Vary(Needles, 0.18f, seed, 0);
    kit.Cylinder({0, h * 0.1f, 0}, r * 0.12f, h * 0.2f, TrunkBrown, {}, 6);
    // Base and height as shares of h, then radius as a share of r. Each tier starts below the tip
    // of the one before (0.38 against 0.15 + 0.45 = 0.6), which leaves no gap, and the last ends
    // at 0.6 + 0.4 = 1, the full height.
    const float tiers[3][3] = {{0.15f, 0.45f, 1.0f}, {0.38f, 0.38f, 0.78f}, {0.6f, 0.4f, 0.55f}};
    for (const auto& t : tiers) {
        float base = h * t[0], height = h * t[1], radius = r * t[2];
        kit.Cone({0, base, 0}, radius, height, green, 8);
        // The snow starts 42% up and takes the remaining 58%, so both cones share a tip. The green
        // cone has narrowed to 0.58 of its radius there, and 0.64 keeps the snow just outside it.
        if (snowy) // snow lying on the upper part of each tier
            kit.Cone({0, base + height * 0.42f, 0}, radius * 0.64f, height * 0.58f, SnowWhite, 8);
    }
    return mesh;
}

std::shared_ptr<Mesh> SceneryRecipes::BroadleafTree(Vector3 size, unsigned seed, bool snowy) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const float h = size.y, w = Span(size);
    const Color crown = snowy ? Color{0.86f, 0.89f, 0.93f, 1} : MeshKit::Vary(Leaves, 0.2f, seed, 0);
    kit.Cylinder({0, h * 0.22f, 0}, w * 0.07f, h * 0.44f, TrunkBrown, {}, 6);
    kit.Lump({0, h * 0.58f, 0}, {w * 0.95f, h * 0.6f, w * 0.95f}, crown, seed, 1);
    // A hash of 0.5 leaves the upper lump centred; a hash of 1 moves it 0.1 w towards +x and -z.
    float lean = (MeshKit::Hash(seed, 3) - 0.5f) * w * 0.2f;
    kit.Lump({lean, h * 0.78f, -lean}, {w * 0.6f, h * 0.38f, w * 0.6f}, MeshKit::Vary(crown, 0.08f, seed, 1),
             seed + 1, 0);
    if (snowy) kit.Lump({0, h * 0.88f, 0}, {w * 0.45f, h * 0.2f, w * 0.45f}, SnowWhite, seed + 2, 0);
    return mesh;
}

std::shared_ptr<Mesh> SceneryRecipes::BirchTree(Vector3 size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const float h = size.y, w = Span(size);
    kit.Cylinder({0, h * 0.35f, 0}, w * 0.05f, h * 0.7f, {0.9f, 0.89f, 0.84f, 1}, {}, 6);
    // The marks sit at 0.1, 0.24, 0.38 and 0.52 of the height, slightly wider than the trunk so
    // that they show on its surface.
    for (int k = 0; k < 4; ++k) // the dark marks of the bark
        kit.Cylinder({0, h * (0.1f + 0.14f * static_cast<float>(k)), 0}, w * 0.052f, h * 0.02f, Black, {}, 6);
    Color leaves = MeshKit::Vary({0.55f, 0.7f, 0.22f, 1}, 0.15f, seed, 0);
    kit.Lump({0, h * 0.62f, 0}, {w * 0.7f, h * 0.5f, w * 0.7f}, leaves, seed, 1);
    kit.Lump({0, h * 0.85f, 0}, {w * 0.45f, h * 0.3f, w * 0.45f}, MeshKit::Vary(leaves, 0.1f, seed, 1),
             seed + 1, 0);
    return mesh;
}

std::shared_ptr<Mesh> SceneryRecipes::Rock(Vector3 size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Color grey = MeshKit::Vary({0.62f, 0.6f, 0.57f, 1}, 0.15f, seed, 0);
    // The lump is 1.25 times the wanted height and its lowest fifth lies under the ground, which
    // gives it a broad foot. With size.y = 2 it is 2.5 high around y = 0.75, from -0.5 up to 2.
    kit.Lump({0, size.y * 0.3f / 0.8f, 0}, {size.x, size.y / 0.8f, size.z}, grey, seed, 1);
    return mesh;
}

std::shared_ptr<Mesh> SceneryRecipes::Hill(Vector3 size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Color grass = MeshKit::Vary({0.42f, 0.68f, 0.3f, 1}, 0.08f, seed, 0);
    // Sunk into the ground in the same proportion as Rock.
    kit.Lump({0, size.y * 0.3f / 0.8f, 0}, {size.x, size.y / 0.8f, size.z}, grass, seed, 2);
    return mesh;
}

std::shared_ptr<Mesh> SceneryRecipes::Fence(Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Color wood{0.62f, 0.44f, 0.27f, 1};
    const float post = std::min(0.14f, size.z);
    // About one post every 2.2 along x: a length of 10 gives 4 + 1 = 5. The minimum of two also
    // keeps posts - 1 from being zero in the division below.
    const int posts = std::max(2, static_cast<int>(size.x / 2.2f) + 1);
    for (int i = 0; i < posts; ++i) {
        // The outer posts are set in by half their width, so they end flush with the box.
        float x =
            -size.x / 2 + post / 2 + (size.x - post) * static_cast<float>(i) / static_cast<float>(posts - 1);
        kit.Box({x, size.y / 2, 0}, {post, size.y, post}, MeshKit::Vary(wood, 0.12f, 5, i));
    }
    for (float y : {0.45f, 0.82f})
        kit.Box({0, size.y * y, post * 0.5f}, {size.x, size.y * 0.12f, post * 0.5f}, wood);
    return mesh;
}

std::shared_ptr<Mesh> SceneryRecipes::TurnSign(Vector3 size, bool right) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Board board = SignPost(kit, size, SignYellow, Black);
    // Seen from the front (+z), the reader's right is the board's -x.
    const float side = right ? -1.0f : 1.0f, scale = std::min(board.Width, board.Height * 1.25f);
    // On a board of full proportion, scale equals its width; on a flatter one the height decides,
    // so the chevrons still fit.
    const float arm = scale * 0.28f;
    for (float dx : {-0.3f, 0.1f}) // two chevrons
        for (float up : {1.0f, -1.0f}) {
            Vector3 at = board.Centre + Vector3{side * (dx * scale + arm * 0.32f), up * arm * 0.34f, 0.04f};
            // The two bars of a chevron tilt opposite ways and meet at its tip. For a right turn
            // side is -1, so the upper bar turns +45 degrees and the lower -45, and they meet
            // towards -x, the reader's right.
            kit.Box(at, {arm, 0.1f * scale, 0.02f}, Black, Quaternion::Euler(0, 0, -side * up * 45));
        }
    return mesh;
}

std::shared_ptr<Mesh> SceneryRecipes::ParkingSign(Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Board board = SignPost(kit, size, {0.12f, 0.35f, 0.8f, 1}, StripeWhite);
    const Vector3 c = board.Centre;
    // The letter is 6 strokes high and 4 wide, from 2u at the stem to -2u at the bowl. The smaller
    // board side sets its size.
    const float tall = std::min(board.Height * 0.7f, board.Width * 0.7f), u = tall / 6; // u: stroke width
    // Drawn as read from the front (+z), where the reader's right is the board's -x.
    kit.Box(c + Vector3{1.5f * u, 0, 0.04f}, {u, tall, 0.02f}, StripeWhite);          // stem
    kit.Box(c + Vector3{0, tall / 2 - u / 2, 0.04f}, {3 * u, u, 0.02f}, StripeWhite); // top of the bowl
    kit.Box(c + Vector3{0, 0, 0.04f}, {3 * u, u, 0.02f}, StripeWhite);                // bottom of the bowl
    // Runs from -0.25u to 2.75u, overlapping both bars of the bowl so the corners close.
    kit.Box(c + Vector3{-1.5f * u, tall / 4 - u / 4, 0.04f}, {u, tall / 2, 0.02f},
            StripeWhite); // its right side
    return mesh;
}

std::shared_ptr<Mesh> SceneryRecipes::GatePost(Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    // Whole bands of roughly 0.4 that fill the body exactly: a post 2 high has a body of 1.7, so 4
    // bands of 0.425.
    const int bands = std::max(2, static_cast<int>(size.y * 0.85f / 0.4f));
    const float body = size.y * 0.85f, band = body / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i)
        kit.Box({0, band * (static_cast<float>(i) + 0.5f), 0}, {size.x * 0.8f, band, size.z * 0.8f},
                i % 2 ? StripeWhite : StripeRed);
    // The cap covers 0.85 to 0.91 of the height, and the lamp stands directly on it, up to 0.99.
    kit.Box({0, body + size.y * 0.03f, 0}, {size.x, size.y * 0.06f, size.z}, PostGrey);
    kit.Box({0, body + size.y * 0.1f, 0}, {size.x * 0.5f, size.y * 0.08f, size.z * 0.5f},
            {1, 0.6f, 0.05f, 1});
    return mesh;
}

std::shared_ptr<Mesh> SceneryRecipes::GateBarrier(Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    // Setting the lowest bit makes the count odd, so both ends are red: a length of 5 gives 6,
    // then 7 stripes.
    const int stripes = std::max(3, static_cast<int>(size.x / 0.8f) | 1);
    const float stripe = size.x / static_cast<float>(stripes), boom = std::min(0.3f, size.y * 0.3f);
    for (int i = 0; i < stripes; ++i) // the boom along the top
        kit.Box({-size.x / 2 + stripe * (static_cast<float>(i) + 0.5f), size.y - boom / 2, 0},
                {stripe, boom, size.z}, i % 2 ? StripeWhite : StripeRed);
    // A skirt of thin bars hanging under the boom, and a rail along their feet.
    const float skirt = size.y - boom - size.y * 0.1f;
    // Starting at 1 puts the bars on the seams between stripes, with none at the two ends. Each
    // takes the colour of the stripe before its seam.
    for (int i = 1; i < stripes; ++i)
        kit.Box({-size.x / 2 + stripe * static_cast<float>(i), size.y * 0.1f + skirt / 2, 0},
                {0.06f, skirt, 0.04f}, i % 2 ? StripeRed : StripeWhite);
    kit.Box({0, size.y * 0.1f, 0}, {size.x, 0.08f, 0.05f}, StripeRed);
    return mesh;
}

std::shared_ptr<Mesh> SceneryRecipes::GateHouse(Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Vector3 s = size;
    const Color wall{0.92f, 0.9f, 0.84f, 1}, glass{0.35f, 0.55f, 0.7f, 1}, roof{0.7f, 0.2f, 0.15f, 1};
    kit.Box({0, s.y * 0.42f, 0}, {s.x * 0.9f, s.y * 0.84f, s.z * 0.9f}, wall);
    kit.Box({0, s.y * 0.9f, 0}, {s.x, s.y * 0.12f, s.z}, roof);
    // The panes are centred 0.01 outside the wall's face, so they stand out from it; the back has
    // none.
    kit.Box({0, s.y * 0.55f, s.z * 0.45f + 0.01f}, {s.x * 0.6f, s.y * 0.3f, 0.04f}, glass);
    kit.Box({s.x * 0.45f + 0.01f, s.y * 0.55f, 0}, {0.04f, s.y * 0.3f, s.z * 0.5f}, glass);
    kit.Box({-s.x * 0.45f - 0.01f, s.y * 0.55f, 0}, {0.04f, s.y * 0.3f, s.z * 0.5f}, glass);
    kit.Box({0, s.y * 0.05f, 0}, {s.x * 0.94f, s.y * 0.1f, s.z * 0.94f}, PostGrey);
    return mesh;
}

std::shared_ptr<Mesh> SceneryRecipes::GuardRail(const std::vector<Vector3>& points, float height) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Color rail{0.78f, 0.8f, 0.83f, 1}, post{0.35f, 0.36f, 0.38f, 1};
    // Each point gets a post, and each but the last a beam to the next. A single point gives a
    // lone post, and an empty list an empty mesh.
    for (size_t i = 0; i < points.size(); ++i) {
        kit.Box(points[i] + Vector3{0, height * 0.5f, 0}, {0.12f, height, 0.12f}, post);
        if (i + 1 < points.size()) {
            Vector3 up{0, height * 0.8f, 0};
            kit.Beam(points[i] + up, points[i + 1] + up, 0.06f, height * 0.3f, rail);
            if (i % 3 == 0) // a reflector now and then, for the headlights
                kit.Box(points[i] + up + Vector3{0, height * 0.05f, 0}, {0.14f, 0.08f, 0.06f}, StripeRed);
        }
    }
    return mesh;
}

} // namespace engine
