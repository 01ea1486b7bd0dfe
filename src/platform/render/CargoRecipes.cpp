/*
 * Builds meshes of cargo that fill a given size, centred on x and z and standing on y = 0. The
 * recipes follow one pattern: work out how many pieces fit, spread them with Grid, Slot or a row
 * formula, and add boxes and cylinders through a MeshKit that writes into the new mesh. The seed,
 * combined with piece numbers, varies the colours and, for logs and cardboard boxes, the sizes as
 * well.
 */
#include "platform/render/CargoRecipes.h"

#include "platform/render/MeshKit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr Color Wood{0.93f, 0.76f, 0.46f, 1}, DarkWood{0.52f, 0.35f, 0.18f, 1};
constexpr Color Bark{0.42f, 0.29f, 0.17f, 1}, Heartwood{0.88f, 0.74f, 0.5f, 1};
constexpr Color Hollow{0.08f, 0.08f, 0.09f, 1}, Strap{0.95f, 0.5f, 0.08f, 1};
constexpr Color Pallet{0.66f, 0.52f, 0.34f, 1}, DarkSteel{0.22f, 0.23f, 0.25f, 1};
// Cylinders stand upright unless turned, as the barrels do; this quarter turn about x lays them
// along z.
const Quaternion AlongZ = Quaternion::Euler(90, 0, 0);

int Fit(float room, float piece) {
    // Rounding down stretches pieces instead of squeezing them: 2.5 m of room for 1 m pieces gives
    // 2 cells of 1.25 m. The minimum of one keeps callers from dividing by zero when the room is
    // shorter than a piece.
    return std::max(1, static_cast<int>(room / piece));
}

// Where piece i of n sits along a room of the given length, centred on 0.
float Slot(int i, int n, float room) {
    // Each piece sits in the middle of an equal share. Two pieces in 2.4 m land at 0.5 * 1.2 - 1.2
    // = -0.6 and 1.5 * 1.2 - 1.2 = 0.6.
    return (static_cast<float>(i) + 0.5f) * room / static_cast<float>(n) - room / 2;
}

// A low wooden pallet under a load: deck boards on three runners.
void PalletUnder(MeshKit& kit, Vector3 at, float width, float length, float height) {
    // The runners fill the lower 0.6 of the height and the deck the upper 0.4, so a load can start
    // exactly at height above the given point.
    for (float x : {-0.4f, 0.0f, 0.4f})
        kit.Box(at + Vector3{x * width, height * 0.3f, 0}, {width * 0.14f, height * 0.6f, length}, DarkWood);
    kit.Box(at + Vector3{0, height * 0.8f, 0}, {width, height * 0.4f, length}, Pallet);
}

// A grid of nx by nz places over the bed, each with its cell size, calling place(centre, cell).
template <typename Place> void Grid(Vector3 size, int nx, int nz, Place place) {
    Vector3 cell{size.x / static_cast<float>(nx), size.y, size.z / static_cast<float>(nz)};
    // The centre passed on lies at bed level, and the cell keeps the full height. The third
    // argument numbers the cell for colour variation; i * 31 + k stays distinct as long as nz is
    // at most 31.
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k)
            place(Vector3{Slot(i, nx, size.x), 0, Slot(k, nz, size.z)}, cell, i * 31 + k);
}

} // namespace

std::shared_ptr<Mesh> CargoRecipes::Crates(Vector3 size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const int layers = Fit(size.y, 0.85f);
    // The layers share the whole height: 1.8 m gives 2 layers of 0.9 m each.
    const float h = size.y / static_cast<float>(layers);
    Grid(size, Fit(size.x, 1.0f), Fit(size.z, 1.1f), [&](Vector3 at, Vector3 cell, int n) {
        // Taking 6 cm off the sides and 4 cm off the height leaves gaps that keep neighbouring
        // crates apart.
        Vector3 c{cell.x - 0.06f, h - 0.04f, cell.z - 0.06f};
        for (int l = 0; l < layers; ++l) {
            Vector3 mid = at + Vector3{0, h * (static_cast<float>(l) + 0.5f), 0};
            // The body is inset 2 cm on each side, so the frame and the posts stand out from it.
            kit.Box(mid, {c.x - 0.04f, c.y - 0.04f, c.z - 0.04f}, MeshKit::Vary(Wood, 0.12f, seed, n + l));
            for (float y : {-0.5f, 0.5f}) { // the frame round the top and the bottom
                Vector3 edge = mid + Vector3{0, y * (c.y - 0.08f), 0};
                for (float s : {-0.5f, 0.5f}) {
                    kit.Box(edge + Vector3{s * (c.x - 0.08f), 0, 0}, {0.08f, 0.08f, c.z}, DarkWood);
                    kit.Box(edge + Vector3{0, 0, s * (c.z - 0.08f)}, {c.x, 0.08f, 0.08f}, DarkWood);
                }
            }
            // The board spans from 3 cm to 1 cm below the crate's top, so it rises 1 cm out of the
            // body but stays under the frame.
            kit.Box(mid + Vector3{0, c.y / 2 - 0.02f, 0}, {0.1f, 0.02f, c.z - 0.1f}, DarkWood); // lid board
            for (float x : {-0.5f, 0.5f}) // corner posts
                for (float z : {-0.5f, 0.5f})
                    kit.Box(mid + Vector3{x * (c.x - 0.08f), 0, z * (c.z - 0.08f)}, {0.08f, c.y, 0.08f},
                            DarkWood);
        }
    });
    return mesh;
}

std::shared_ptr<Mesh> CargoRecipes::Barrels(Vector3 size, unsigned seed) {
    const Color paints[] = {{0.16f, 0.36f, 0.7f, 1}, {0.75f, 0.18f, 0.14f, 1}, {0.9f, 0.68f, 0.12f, 1}};
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    // There is a single layer of barrels, at most 1 m tall however high the room is. size.y has to
    // exceed the pallet for the height to be positive.
    const float pallet = 0.12f, height = std::min(size.y - pallet, 1.0f);
    PalletUnder(kit, {}, size.x, size.z, pallet);
    Grid(size, Fit(size.x, 0.64f), Fit(size.z, 0.64f), [&](Vector3 at, Vector3 cell, int n) {
        // The hoops are 1.05 times as wide, which makes 0.483 of the cell's smaller side; that is
        // under half, so the hoops of neighbours do not meet.
        float r = std::min(cell.x, cell.z) * 0.46f;
        // With a hash from 0 to 1, the factor 2.99 keeps the index within the three paints even at
        // exactly 1.
        Color paint = MeshKit::Vary(paints[static_cast<int>(MeshKit::Hash(seed, n) * 2.99f)], 0.1f, seed, n);
        Vector3 mid = at + Vector3{0, pallet + height / 2, 0};
        kit.Cylinder(mid, r, height, paint);
        for (float y : {-0.3f, 0.3f}) // rolling hoops
            kit.Cylinder(mid + Vector3{0, y * height, 0}, r * 1.05f, 0.05f,
                         MeshKit::Vary(paint, 0.3f, seed, 0));
        // Centred on the barrel's top face, so half of the 2 cm disc shows above it.
        kit.Cylinder(mid + Vector3{0, height / 2, 0}, r * 0.85f, 0.02f, {0.7f, 0.72f, 0.74f, 1}, {}, 8);
    });
    return mesh;
}

std::shared_ptr<Mesh> CargoRecipes::Machines(Vector3 size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Color housing = MeshKit::Vary({0.95f, 0.7f, 0.1f, 1}, 0.08f, seed, 0);
    // One machine spans the full width; only the length decides how many there are.
    Grid(size, 1, Fit(size.z, 2.6f), [&](Vector3 at, Vector3 cell, int) {
        float w = cell.x * 0.92f, l = cell.z * 0.88f, h = size.y;
        for (float x : {-0.4f, 0.4f}) // skid rails
            kit.Box(at + Vector3{x * w, 0.08f, 0}, {0.14f, 0.16f, l}, DarkSteel);
        // Lifted by 0.16, the height of the rails, so the housing rests on them. The shift towards
        // -z leaves room for the control panel at the other end.
        Vector3 body = at + Vector3{0, 0.16f + h * 0.3f, -l * 0.1f};
        kit.Box(body, {w * 0.9f, h * 0.6f, l * 0.75f}, housing);
        // The slats are slightly wider than the housing, 0.92 against 0.9 of w, so their ends show
        // on both sides.
        for (int k = 0; k < 4; ++k) // vent grille on the sides
            kit.Box(body + Vector3{0, h * (0.15f - 0.1f * static_cast<float>(k)), 0},
                    {w * 0.92f, 0.04f, l * 0.4f}, DarkSteel);
        kit.Box(body + Vector3{0, h * 0.33f, 0}, {w * 0.95f, 0.06f, l * 0.78f}, {0.75f, 0.5f, 0.05f, 1});
        kit.Box(at + Vector3{0, 0.16f + h * 0.22f, l * 0.4f}, {w * 0.5f, h * 0.44f, l * 0.16f},
                {0.3f, 0.32f, 0.36f, 1}); // control panel
        // Reaches from 0.4 to 0.8 of h above the rails, so its upper half stands clear of the
        // housing, which ends at 0.6.
        kit.Cylinder(at + Vector3{w * 0.25f, 0.16f + h * 0.6f, -l * 0.25f}, 0.07f, h * 0.4f,
                     {0.15f, 0.15f, 0.16f, 1}, {}, 8); // exhaust
    });
    return mesh;
}

std::shared_ptr<Mesh> CargoRecipes::Logs(Vector3 size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const int across = std::max(2, static_cast<int>(std::lround(size.x / 0.42f)));
    // The bottom row fills the width exactly. Rows rise by r times the root of 3, which puts a log
    // resting in a hollow at 2r from both logs below it. A width of 2.4 m gives 6 logs with r =
    // 0.2 and a rise of about 0.35.
    const float r = size.x / (2.0f * static_cast<float>(across)), rise = r * std::sqrt(3.0f);
    const float length = size.z * 0.98f;
    int n = 0;
    // Stops before a row's top would pass size.y; the small tolerance lets an exact fit survive
    // float rounding. With r = 0.2 and 1 m of height, row tops are at 0.4, 0.75 and 1.09, so two
    // rows are laid.
    for (int row = 0; row < across && r + static_cast<float>(row) * rise + r <= size.y + 1e-3f; ++row) {
        // One log fewer per row, centred again, shifts each row by r into the hollows of the one
        // below.
        int count = across - row;
        for (int i = 0; i < count; ++i, ++n) {
            float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * 2 * r;
            Vector3 at{x, r + static_cast<float>(row) * rise, MeshKit::Hash(seed, n) * 0.06f - 0.03f};
            // The radius only shrinks from r for a hash from 0 to 1, so uneven logs do not cut
            // into their neighbours.
            float rr = r * (0.9f + 0.1f * MeshKit::Hash(seed, n, 1));
            kit.Cylinder(at, rr, length - 0.06f, MeshKit::Vary(Bark, 0.15f, seed, n), AlongZ, 9);
            // Each disc begins where the bark ends, 3 cm short of half the length, and so covers
            // the cut without overlapping it.
            for (float z : {-0.5f, 0.5f}) // cut ends
                kit.Cylinder(at + Vector3{0, 0, z * (length - 0.04f)}, rr * 0.9f, 0.02f,
                             MeshKit::Vary(Heartwood, 0.1f, seed, n), AlongZ, 9);
        }
    }
    // Read from the finished vertices because the radii vary. This has to run after the logs and
    // before the straps, which would otherwise count towards the height.
    float top = 0;
    for (const Vertex& v : mesh->Vertices)
        top = std::max(top, v.Position.y);
    for (float z : {-0.3f, 0.3f}) { // straps over the pile, down to the bed at its sides
        kit.Box({0, top + 0.01f, z * length}, {size.x * 0.7f, 0.02f, 0.06f}, Strap);
        // Set in by 1 cm, half the strap's thickness, so the outer face is flush with the load's
        // width.
        for (float x : {-0.5f, 0.5f})
            kit.Box({x * (size.x - 0.02f), top / 2, z * length}, {0.02f, top, 0.06f}, Strap);
    }
    return mesh;
}

std::shared_ptr<Mesh> CargoRecipes::Pipes(Vector3 size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const int across = std::max(2, static_cast<int>(size.x / 0.45f));
    const float r = size.x / (2.0f * static_cast<float>(across)), spacer = 0.06f;
    // Each row needs a pipe's diameter plus its spacer: 2.4 m of width gives 5 pipes with r =
    // 0.24, so a row takes 0.54 m and 1.2 m of height holds 2 rows.
    const int rows = std::max(1, static_cast<int>(size.y / (2 * r + spacer)));
    // Chosen once, so a whole load is either grey or orange and single pipes differ only in shade.
    const Color paint =
        MeshKit::Hash(seed, 5) < 0.5f ? Color{0.62f, 0.64f, 0.67f, 1} : Color{0.8f, 0.38f, 0.15f, 1};
    for (int row = 0; row < rows; ++row) {
        float y = static_cast<float>(row) * (2 * r + spacer);
        for (float z : {-0.38f, 0.0f, 0.38f}) // spacer boards under each row
            kit.Box({0, y + spacer / 2, z * size.z}, {size.x, spacer, 0.12f}, DarkWood);
        for (int i = 0; i < across; ++i) {
            Vector3 at{Slot(i, across, size.x), y + spacer + r, 0};
            // Drawn at 0.96 of r to leave a thin gap between neighbours.
            kit.Cylinder(at, r * 0.96f, size.z * 0.98f, MeshKit::Vary(paint, 0.08f, seed, row * 9 + i),
                         AlongZ, 10);
            // The disc is centred on the pipe's end, so 1 cm sticks out and hides the solid cap
            // behind it.
            for (float z : {-0.5f, 0.5f}) // the dark bore at each end
                kit.Cylinder(at + Vector3{0, 0, z * size.z * 0.98f}, r * 0.7f, 0.02f, Hollow, AlongZ, 10);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> CargoRecipes::Steel(Vector3 size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Color paint = MeshKit::Vary({0.32f, 0.4f, 0.5f, 1}, 0.1f, seed, 1);
    const float beam = 0.3f, spacer = 0.08f;
    // Each beam claims 4 cm more than its width, so 2.4 m takes 7 beams, spread evenly by Slot.
    const int across = std::max(1, static_cast<int>(size.x / (beam + 0.04f)));
    const int layers = std::max(1, static_cast<int>(size.y / (beam + spacer)));
    for (int l = 0; l < layers; ++l) {
        float y = static_cast<float>(l) * (beam + spacer);
        for (float z : {-0.4f, 0.0f, 0.4f})
            kit.Box({0, y + spacer / 2, z * size.z}, {size.x, spacer, 0.14f}, DarkWood);
        for (int i = 0; i < across; ++i) {
            Vector3 at{Slot(i, across, size.x), y + spacer, 0};
            Color c = MeshKit::Vary(paint, 0.08f, seed, l * 7 + i);
            kit.Box(at + Vector3{0, 0.02f, 0}, {beam * 0.95f, 0.04f, size.z}, c);        // lower flange
            kit.Box(at + Vector3{0, beam - 0.02f, 0}, {beam * 0.95f, 0.04f, size.z}, c); // upper flange
            // The web runs from 0.03 to 0.27 of the 0.3 m beam, reaching 1 cm into each flange so
            // that no gap shows.
            kit.Box(at + Vector3{0, beam / 2, 0}, {0.05f, beam - 0.06f, size.z},
                    MeshKit::Vary(c, 0.2f, seed, 3));
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> CargoRecipes::Boxes(Vector3 size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Color card{0.74f, 0.56f, 0.36f, 1}, tape{0.9f, 0.84f, 0.66f, 1};
    const float pallet = 0.14f;
    Grid(size, Fit(size.x, 1.0f), Fit(size.z, 1.2f), [&](Vector3 at, Vector3 cell, int n) {
        PalletUnder(kit, at, cell.x - 0.08f, cell.z - 0.08f, pallet);
        // The pallet's height is taken off first and the layers share the rest: 1.3 m leaves 1.16,
        // which makes 3 layers of about 0.39 m.
        const int layers = Fit(size.y - pallet, 0.38f);
        float h = (size.y - pallet) / static_cast<float>(layers);
        for (int l = 0; l < layers; ++l)
            for (float x : {-0.25f, 0.25f})
                for (float z : {-0.25f, 0.25f}) {
                    int k = n * 16 + l * 4 + static_cast<int>((x + 1) * 2 + z * 8);
                    // Each of the four boxes in a layer is 4 to 10 percent smaller than its
                    // quarter for a hash from 0 to 1, which leaves uneven gaps.
                    float shrink = 0.9f + 0.06f * MeshKit::Hash(seed, k);
                    Vector3 box{cell.x * 0.48f * shrink, h * 0.97f, cell.z * 0.48f * shrink};
                    Vector3 mid =
                        at + Vector3{x * cell.x * 0.96f, pallet + h * (static_cast<float>(l) + 0.5f),
                                     z * cell.z * 0.96f};
                    kit.Box(mid, box, MeshKit::Vary(card, 0.1f, seed, k));
                    // Slightly longer than the box, so the tape also shows at both ends.
                    kit.Box(mid + Vector3{0, box.y / 2, 0}, {box.x * 0.2f, 0.01f, box.z * 1.01f}, tape);
                }
    });
    return mesh;
}

std::shared_ptr<Mesh> CargoRecipes::Tanks(Vector3 size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Color cage{0.62f, 0.64f, 0.66f, 1};
    const float pallet = 0.14f;
    Grid(size, Fit(size.x, 1.0f), Fit(size.z, 1.15f), [&](Vector3 at, Vector3 cell, int n) {
        Vector3 c{cell.x - 0.08f, size.y - pallet, cell.z - 0.08f};
        kit.Box(at + Vector3{0, pallet / 2, 0}, {c.x, pallet, c.z}, DarkSteel);
        Vector3 mid = at + Vector3{0, pallet + c.y / 2, 0};
        // The tank is 4 cm smaller than the cage on each side, which leaves the bars visible
        // around it.
        kit.Box(mid, {c.x - 0.08f, c.y - 0.06f, c.z - 0.08f},
                MeshKit::Vary({0.93f, 0.93f, 0.9f, 1}, 0.04f, seed, n));
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                kit.Box(mid + Vector3{x * (c.x - 0.04f), 0, z * (c.z - 0.04f)}, {0.05f, c.y, 0.05f}, cage);
        for (float y : {-0.1f, 0.2f, 0.48f}) { // cage hoops
            // Each hoop is a full slab through the tank; only the rim outside the tank shows.
            kit.Box(mid + Vector3{0, y * c.y, 0}, {c.x, 0.04f, c.z}, cage);
        }
        // Starts on the tank's top face, 3 cm below the cage's top, and ends 3 cm above size.y.
        kit.Cylinder(mid + Vector3{0, c.y / 2, 0}, 0.12f, 0.06f, {0.2f, 0.45f, 0.8f, 1}, {}, 8); // cap
    });
    return mesh;
}

std::shared_ptr<Mesh> CargoRecipes::Engines(Vector3 size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    MeshKit kit(*mesh);
    const Color block{0.3f, 0.32f, 0.35f, 1}, cover = MeshKit::Vary({0.72f, 0.12f, 0.1f, 1}, 0.1f, seed, 2);
    const float pallet = 0.14f;
    Grid(size, Fit(size.x, 1.0f), Fit(size.z, 1.3f), [&](Vector3 at, Vector3 cell, int n) {
        PalletUnder(kit, at, cell.x - 0.08f, cell.z - 0.08f, pallet);
        // Engines stop at 1.1 m even when the room is higher.
        float h = std::min(size.y - pallet, 1.1f), w = cell.x * 0.6f, l = cell.z * 0.7f;
        Color metal = MeshKit::Vary(block, 0.1f, seed, n);
        // The four parts stack without gaps at 0 to 0.24, 0.24 to 0.66, 0.66 to 0.82 and 0.82 to
        // 0.94 of h. Changing one height means moving the centres of the parts above it.
        kit.Box(at + Vector3{0, pallet + h * 0.12f, 0}, {w * 0.8f, h * 0.24f, l * 0.9f}, metal);  // oil pan
        kit.Box(at + Vector3{0, pallet + h * 0.45f, 0}, {w, h * 0.42f, l}, metal);                // block
        kit.Box(at + Vector3{0, pallet + h * 0.74f, 0}, {w * 0.7f, h * 0.16f, l * 0.95f}, metal); // head
        kit.Box(at + Vector3{0, pallet + h * 0.88f, 0}, {w * 0.6f, h * 0.12f, l * 0.9f},
                cover); // rocker cover
        // Offset by half its 8 cm depth, so it sits against the block's end face.
        kit.Cylinder(at + Vector3{0, pallet + h * 0.4f, l / 2 + 0.04f}, h * 0.16f, 0.08f, DarkSteel, AlongZ,
                     12);
        kit.Cylinder(at + Vector3{w * 0.55f, pallet + h * 0.55f, 0}, h * 0.1f, l * 0.5f,
                     {0.55f, 0.57f, 0.6f, 1}, AlongZ, 8); // manifold
    });
    return mesh;
}

} // namespace engine
