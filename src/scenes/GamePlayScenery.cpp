// The level's looks generated from recipes: the tree sets of the looks, rocks, guard rails
// along drops, turn signs before tight corners, the parking zone's marks and sign, gates with
// striped posts, a barrier and a guard's hut, water with banks and a shining surface, and the
// fence round the ground's edge. Scenery that never moves is merged into one static mesh per
// material; what a truck must not pass through gets one static collider per kind, made of boxes.

#include "scenes/GamePlaySceneParts.h"

#include "level/LevelManager.h"

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshKit.h"
#include "platform/render/MeshRecipes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneryRecipes.h"
#include "platform/render/TextureRecipes.h"

#include <cmath>

namespace scenes::gameplay {

using namespace engine;
using game::LevelDescription;
using game::LevelZone;

namespace {

constexpr float Degrees = 57.2957795f;
constexpr Color White{1, 1, 1, 1};
constexpr Vector3 SignSize{1.2f, 2.6f, 0.2f}; // a chevron sign's board and post

MeshRenderer& StaticMesh(World& world, const std::string& name, GameObject& parent,
                         std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> look, bool shadows = true) {
    GameObject& object = world.CreateGameObject(name, &parent.GetTransform());
    mesh->FreeAfterUpload = true;
    auto& renderer = object.AddComponent<MeshRenderer>(std::move(mesh), std::move(look));
    renderer.Static = true;
    renderer.CastShadows = shadows;
    return renderer;
}

// A collider only the physics reads, for one kind of scenery: static, one shape however many
// pieces it holds, so a level full of trees costs the physics step no more than one collider.
void Solid(World& world, const std::string& name, GameObject& parent, std::shared_ptr<Mesh> shape) {
    if (shape->Indices.empty()) return;
    world.CreateGameObject(name, &parent.GetTransform()).AddComponent<MeshCollider>(std::move(shape));
}

Quaternion Facing(Vector3 direction) {
    return Quaternion::Euler(0, std::atan2(direction.x, direction.z) * Degrees, 0);
}

Vector3 Flat(Vector3 v) {
    return Vector3{v.x, 0, v.z}.Normalized();
}

// The road's centre line every 3 m, on the ground: the designed road's where the level has one.
std::vector<Vector3> CentreLine(const LevelDescription& data) {
    if (data.Road.Designed) return data.Road.DrivingLine(3);
    std::vector<Vector3> points;
    for (size_t k = 1; k < data.Route.size(); ++k) {
        const game::LevelMarker &a = data.Route[k - 1], &b = data.Route[k];
        int steps = std::max(1, static_cast<int>(std::hypot(b.X - a.X, b.Z - a.Z) / 3));
        for (int s = (k == 1 ? 0 : 1); s <= steps; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(steps);
            float x = a.X + (b.X - a.X) * t, z = a.Z + (b.Z - a.Z) * t;
            points.push_back({x, data.HeightAt(x, z), z});
        }
    }
    return points;
}

bool NearAGate(const LevelDescription& data, Vector3 p, float reach) {
    for (const LevelZone& gate : data.Gates)
        if (std::hypot(p.x - gate.At.X, p.z - gate.At.Z) < reach + gate.Length / 2) return true;
    return false;
}

// Guard rails where the ground falls away beside the road: a run of posts on each side, and a
// wall of the rail's height along each run for the physics.
void GuardRails(const LevelDescription& data, const std::vector<Vector3>& line, Mesh& into, Mesh& solid) {
    const float edge = data.RoadWidth / 2 + (data.Road.Designed ? data.Road.Shoulder : 1.0f) + 0.3f;
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Vector3> run;
        auto finish = [&] {
            if (run.size() >= 3) {
                into.Append(*SceneryRecipes::GuardRail(run, 0.9f));
                MeshKit wall(solid);
                // From below the ground to above a bumper: a truck neither rides over nor under it.
                for (size_t k = 1; k < run.size(); ++k)
                    wall.Beam(run[k - 1] + Vector3{0, 0.5f, 0}, run[k] + Vector3{0, 0.5f, 0}, 0.3f, 2.0f,
                              White);
            }
            run.clear();
        };
        for (size_t i = 0; i < line.size(); ++i) {
            Vector3 along = Flat(line[std::min(i + 1, line.size() - 1)] - line[i > 0 ? i - 1 : 0]);
            Vector3 out = Vector3::Cross(Vector3::Up(), along) * side;
            // Measured past the level verge a designed road keeps beside its shoulders.
            Vector3 at = line[i] + out * edge, below = line[i] + out * (edge + 9);
            at.y = data.HeightAt(at.x, at.z);
            bool drop = at.y - data.HeightAt(below.x, below.z) > 2.5f;
            if (drop && !NearAGate(data, at, 4))
                run.push_back(at);
            else
                finish();
        }
        finish();
    }
}

// Where the chevron signs stand: on the outside of each tight corner, a truck's stop before it,
// facing the driver and pointing the way the road turns. A corner is tight where the road turns by
// more than 45 degrees within 60 m.
std::vector<SignPlace> SignPlaces(const LevelDescription& data, const std::vector<Vector3>& line) {
    constexpr int Reach = 10; // samples (30 m) either side of a corner
    constexpr int Before = 4; // samples (12 m) between the sign and where the corner is first seen
    std::vector<SignPlace> places;
    size_t last = 0;
    for (size_t i = Reach; i + Reach < line.size(); ++i) {
        Vector3 in = Flat(line[i] - line[i - Reach]), out = Flat(line[i + Reach] - line[i]);
        float turn = std::asin(std::clamp(Vector3::Cross(in, out).y, -1.0f, 1.0f)) * Degrees;
        if (Vector3::Dot(in, out) < 0) turn = turn < 0 ? -180 - turn : 180 - turn;
        if (std::abs(turn) < 45 || (last && i - last < 2 * Reach) || i < Before + 1) continue;
        last = i;
        Vector3 at = line[i - Before], travel = Flat(line[i - Before + 1] - line[i - Before - 1]);
        Vector3 toTurn = Vector3::Cross(Vector3::Up(), travel) * (turn > 0 ? 1.0f : -1.0f);
        at = at - toTurn * (data.RoadWidth / 2 + (data.Road.Designed ? data.Road.Shoulder : 0) + 1.5f);
        at.y = data.HeightAt(at.x, at.z);
        Quaternion face = Facing(travel * -1.0f);
        // Seen from the sign's front, its right is its own -x.
        places.push_back({at, face, Vector3::Dot(face * Vector3::Right(), toTurn) < 0});
    }
    return places;
}

// The signs' looks, and for the physics a body for each as solid as the trees' trunks.
void TurnSigns(const LevelDescription& data, const std::vector<Vector3>& line, Mesh& into, Mesh& solid) {
    MeshKit bodies(solid);
    for (const SignPlace& sign : SignPlaces(data, line)) {
        into.Append(*MeshRecipes::Make(sign.Right ? "TurnSignRight" : "TurnSignLeft", SignSize), sign.At,
                    sign.Face);
        bodies.Box(sign.At + Vector3{0, SignSize.y / 2, 0}, {SignSize.x, SignSize.y, 0.3f}, White, sign.Face);
    }
}

// Ground under a w by l rectangle of a place's space, every metre or so, at lift above the
// terrain (and, within the inner rectangle, never below floor): marks and banks that follow a slope.
std::shared_ptr<Mesh> GroundSheet(const LevelDescription& data, const Transform& place, float w, float l,
                                  float lift, float floor, Color tint, Vector2 inner = {}) {
    const int columns = std::max(2, static_cast<int>(std::ceil(w)) + 1);
    const int rows = std::max(2, static_cast<int>(std::ceil(l)) + 1);
    const float dx = w / static_cast<float>(columns - 1), dz = l / static_cast<float>(rows - 1);
    std::vector<float> heights;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Vector3 local{-w / 2 + dx * static_cast<float>(c), 0, -l / 2 + dz * static_cast<float>(r)};
            Vector3 world = place.Position() + place.Rotation() * local;
            float ground = data.HeightAt(world.x, world.z) - place.Position().y + lift;
            bool within = std::abs(local.x) <= inner.x / 2 && std::abs(local.z) <= inner.y / 2;
            heights.push_back(within ? std::max(ground, floor) : ground);
        }
    // The grid has even spacing; stretch it to the rectangle.
    std::shared_ptr<Mesh> grid = Mesh::Heightfield(heights, columns, rows, 1, tint);
    for (Vertex& v : grid->Vertices)
        v.Position = {v.Position.x * dx - w / 2, v.Position.y, v.Position.z * dz - l / 2};
    grid->MarkChanged();
    return grid;
}

// A painted stroke in a place's space from a to b (x, z), cut into pieces that each sit on the ground.
void Stroke(MeshKit& kit, const LevelDescription& data, const Transform& place, Vector2 a, Vector2 b,
            float width, Color paint) {
    Vector2 d{b.x - a.x, b.y - a.y};
    const float length = std::hypot(d.x, d.y);
    const int pieces = std::max(1, static_cast<int>(std::ceil(length)));
    const float yaw = std::atan2(d.x, d.y) * Degrees;
    for (int i = 0; i < pieces; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(pieces);
        Vector3 local{a.x + d.x * t, 0, a.y + d.y * t};
        Vector3 world = place.Position() + place.Rotation() * local;
        local.y = data.HeightAt(world.x, world.z) - place.Position().y + 0.08f;
        kit.Box(local, {width, 0.03f, length / static_cast<float>(pieces) + 0.02f}, paint,
                Quaternion::Euler(0, yaw, 0));
    }
}

struct TreeKind {
    const char* Recipe;
    float Share, Width; // of the set's trees; crown width per metre of height
};

// The trees of one set at these places, merged into one mesh that only the renderer reads.
std::shared_ptr<Mesh> Forest(const std::vector<TreeKind>& kinds, const std::vector<Vector3>& places) {
    auto mesh = std::make_shared<Mesh>();
    for (size_t i = 0; i < places.size(); ++i) {
        const int n = static_cast<int>(i);
        float pick = MeshKit::Hash(7, n), height = 5.5f + 4.0f * MeshKit::Hash(8, n);
        const TreeKind* kind = &kinds.back();
        for (const TreeKind& k : kinds)
            if ((pick -= k.Share) < 0) {
                kind = &k;
                break;
            }
        float width = height * kind->Width;
        mesh->Append(*MeshRecipes::Make(kind->Recipe, {width, height, width}, static_cast<unsigned>(i + 1)),
                     places[i] - Vector3{0, 0.2f, 0}, Quaternion::Euler(0, MeshKit::Hash(9, n) * 360, 0));
    }
    mesh->FreeAfterUpload = true;
    return mesh;
}

} // namespace

void TreeSets(World& world, game::LevelManager& level, const std::vector<Vector3>& places,
              GameObject& parent) {
    struct TreeSet {
        const char* Name;
        std::vector<TreeKind> Kinds;
        Color Shade;
        Ref<GameObject>* Slot;
    } sets[] = {
        {"GreenTrees",
         {{"PineTree", 0.5f, 0.45f}, {"BroadleafTree", 0.35f, 0.65f}, {"BirchTree", 0.15f, 0.45f}},
         White,
         &level.GreenTrees},
        {"SnowTrees",
         {{"SnowPineTree", 0.7f, 0.45f}, {"SnowBroadleafTree", 0.3f, 0.6f}},
         White,
         &level.SnowTrees},
        {"RainTrees",
         {{"PineTree", 0.6f, 0.45f}, {"BroadleafTree", 0.4f, 0.65f}},
         {0.72f, 0.8f, 0.78f, 1},
         &level.RainTrees},
    };
    for (const TreeSet& set : sets) {
        GameObject& trees = world.CreateGameObject(set.Name, &parent.GetTransform());
        // A level shows one of the three sets: only that one is ever made.
        auto& renderer = trees.AddComponent<MeshRenderer>(
            MeshMaker{[kinds = set.Kinds, places] { return Forest(kinds, places); }},
            Look(set.Name, set.Shade));
        renderer.Static = true;
        trees.SetActive(false);
        *set.Slot = &trees;
    }
    // The trunks stand where every set has one, whichever set shows.
    auto trunks = std::make_shared<Mesh>();
    MeshKit kit(*trunks);
    for (const Vector3& at : places)
        kit.Box(at + Vector3{0, 1.5f, 0}, {0.7f, 4, 0.7f}, White);
    Solid(world, "TreeTrunks", parent, trunks);
}

void RockScatter(World& world, game::LevelManager& level, const std::vector<Vector3>& places,
                 GameObject& parent) {
    auto rocks = std::make_shared<Mesh>();
    for (size_t i = 0; i < places.size(); ++i) {
        const int n = static_cast<int>(i);
        float size = 1.2f + 2.4f * MeshKit::Hash(21, n);
        Vector3 box{size, size * (0.45f + 0.3f * MeshKit::Hash(22, n)),
                    size * (0.7f + 0.3f * MeshKit::Hash(23, n))};
        rocks->Append(*MeshRecipes::Make("Rock", box, static_cast<unsigned>(i + 3)),
                      places[i] - Vector3{0, 0.15f, 0}, Quaternion::Euler(0, MeshKit::Hash(24, n) * 360, 0));
    }
    // Low and round: their shadows would cost a shadow pass for little.
    StaticMesh(world, "Rocks", parent, rocks, level.RockMat, false);
    // Each rock's body as a box a little inside its faceted look.
    auto solid = std::make_shared<Mesh>();
    MeshKit kit(*solid);
    for (size_t i = 0; i < places.size(); ++i) {
        const int n = static_cast<int>(i);
        float size = 1.2f + 2.4f * MeshKit::Hash(21, n);
        Vector3 box{size * 0.8f, size * (0.45f + 0.3f * MeshKit::Hash(22, n)),
                    size * (0.7f + 0.3f * MeshKit::Hash(23, n)) * 0.8f};
        kit.Box(places[i] + Vector3{0, box.y / 2 - 0.15f, 0}, box, White,
                Quaternion::Euler(0, MeshKit::Hash(24, n) * 360, 0));
    }
    Solid(world, "RockBodies", parent, solid);
}

void GroundEdge(World& world, const LevelDescription& data, GameObject& parent) {
    const float half = data.Terrain.Size / 2 - EdgeInset, post = 3.0f;
    auto fence = std::make_shared<Mesh>(), wall = std::make_shared<Mesh>();
    MeshKit look(*fence), solid(*wall);
    const Color wood{0.55f, 0.4f, 0.26f, 1};
    const int posts = static_cast<int>(2 * half / post);
    // Four sides, each from one corner to the next, counter-clockwise seen from above.
    const Vector2 corners[] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}, {-half, -half}};
    for (int side = 0; side < 4; ++side) {
        const Vector2 a = corners[side], b = corners[side + 1];
        auto at = [&](int k) {
            float t = static_cast<float>(k) / static_cast<float>(posts);
            float x = a.x + (b.x - a.x) * t, z = a.y + (b.y - a.y) * t;
            return Vector3{x, data.HeightAt(x, z), z};
        };
        for (int k = 0; k < posts; ++k) {
            Vector3 p = at(k), q = at(k + 1);
            look.Box(p + Vector3{0, 0.6f, 0}, {0.16f, 1.4f, 0.16f}, MeshKit::Vary(wood, 0.12f, 5, k));
            for (float y : {0.55f, 1.05f})
                look.Beam(p + Vector3{0, y, 0}, q + Vector3{0, y, 0}, 0.08f, 0.16f, wood);
            // Taller than the truck's bumper and deep in the ground: it holds a truck at speed.
            solid.Beam(p + Vector3{0, 0.5f, 0}, q + Vector3{0, 0.5f, 0}, 0.6f, 4.0f, White);
        }
    }
    StaticMesh(world, "EdgeFence", parent, fence, Look("EdgeFence", White));
    Solid(world, "EdgeWall", parent, wall);
}

void Roadside(World& world, const LevelDescription& data, GameObject& parent, bool offroad) {
    std::vector<Vector3> line = CentreLine(data);
    auto mesh = std::make_shared<Mesh>(), solid = std::make_shared<Mesh>();
    if (!offroad) GuardRails(data, line, *mesh, *solid);
    auto signs = std::make_shared<Mesh>();
    TurnSigns(data, line, *mesh, *signs);
    if (!mesh->Vertices.empty()) StaticMesh(world, "Roadside", parent, mesh, Look("Roadside", White));
    Solid(world, "GuardRailWalls", parent, solid);
    Solid(world, "TurnSignPosts", parent, signs);
}

std::vector<SignPlace> TurnSignPlaces(const LevelDescription& data) {
    return SignPlaces(data, CentreLine(data));
}

void ParkingLooks(World& world, const LevelDescription& data, GameObject& zone) {
    const LevelZone& parking = data.Parking;
    const Transform& place = zone.GetTransform();
    const float w = parking.Width, l = parking.Length, line = 0.2f;
    // The truck comes in along the route's last stretch: the far end is the zone's head.
    Vector3 head = place.Rotation() * Vector3::Forward();
    float ahead = 1;
    if (data.Route.size() >= 2) {
        const game::LevelMarker& before = data.Route[data.Route.size() - 2];
        Vector3 in{parking.At.X - before.X, 0, parking.At.Z - before.Z};
        if (Vector3::Dot(in, head) < 0) head = head * -1.0f, ahead = -1;
    }
    auto fill = GroundSheet(data, place, w, l, 0.06f, 0, {1, 0.85f, 0.1f, 0.3f});
    fill->FreeAfterUpload = true;
    auto& area = world.CreateGameObject("ParkingMarking", &zone.GetTransform())
                     .AddComponent<MeshRenderer>(fill, Look("Parking", White, true));
    area.CastShadows = false;
    area.Static = true;
    auto paint = std::make_shared<Mesh>();
    MeshKit kit(*paint);
    const Color white{0.96f, 0.96f, 0.96f, 1}, yellow{1, 0.82f, 0.1f, 1};
    const float x = (w - line) / 2, z = (l - line) / 2;
    for (float s : {-1.0f, 1.0f})
        Stroke(kit, data, place, {s * x, -z}, {s * x, z}, line, white);
    Stroke(kit, data, place, {-x, ahead * z}, {x, ahead * z}, line, white);
    Stroke(kit, data, place, {-x, -ahead * z}, {x, -ahead * z}, line * 0.5f, yellow);
    // A big P on the ground, its top towards the head, read from the way in.
    const float u = std::min(w, l) * 0.09f, tall = u * 6;
    auto letter = [&](float x0, float z0, float x1, float z1) {
        Stroke(kit, data, place, {x0 * ahead, z0 * ahead}, {x1 * ahead, z1 * ahead}, u, yellow);
    };
    letter(-1.5f * u, -tall / 2, -1.5f * u, tall / 2);               // stem
    letter(-1.5f * u, tall / 2 - u / 2, 1.5f * u, tall / 2 - u / 2); // top of the bowl
    letter(-1.5f * u, 0, 1.5f * u, 0);                               // bottom of the bowl
    letter(1.5f * u, 0, 1.5f * u, tall / 2 - u / 2);                 // its right side
    paint->FreeAfterUpload = true;
    auto& marks = world.CreateGameObject("ParkingMarks", &zone.GetTransform())
                      .AddComponent<MeshRenderer>(paint, Look("ParkingPaint", White));
    marks.CastShadows = false;
    marks.Static = true;
    // The parking sign at the head of the zone, beside it, facing the way in; placed in the zone's space.
    Vector3 at = place.Position() + head * (l / 2 + 1) + Vector3::Cross(Vector3::Up(), head) * (w / 2 + 1.2f);
    at.y = data.HeightAt(at.x, at.z);
    const Quaternion back = place.Rotation().Inverse();
    auto sign = std::make_shared<Mesh>();
    const Vector3 local = back * (at - place.Position());
    const Quaternion face = back * Facing(head * -1.0f);
    sign->Append(*MeshRecipes::Make("ParkingSign", {1.1f, 2.8f, 0.2f}), local, face);
    StaticMesh(world, "ParkingSign", zone, sign, Look("ParkingSign", White));
    // As solid as it looks, like the gate's posts beside their zone.
    GameObject& post = world.CreateGameObject("ParkingSignPost", &zone.GetTransform());
    post.GetTransform().LocalPosition = local;
    post.GetTransform().LocalRotation = face;
    post.AddComponent<BoxCollider>(Vector3{1.1f, 2.8f, 0.3f}, Vector3{0, 1.4f, 0});
}

void GateLooks(World& world, const LevelZone& zone, GameObject& gate, GameObject& door) {
    auto frame = std::make_shared<Mesh>();
    const float post = (zone.Width + 0.6f) / 2;
    for (float side : {-1.0f, 1.0f})
        frame->Append(*MeshRecipes::Make("GatePost", {0.5f, 3.2f, 0.5f}), {side * post, 0, 0});
    frame->Append(*MeshRecipes::Make("GateHouse", {2.4f, 2.8f, 2.2f}), {-post - 2.4f, 0, 1.6f});
    StaticMesh(world, "GateFrame", gate, frame, Look("GateFrame", White));
    GameObject& barrier = world.CreateGameObject("DoorBarrier", &door.GetTransform());
    barrier.GetTransform().LocalPosition = {zone.Width / 2, 0.4f, 0};
    barrier.AddComponent<MeshRenderer>(MeshRecipes::Shared("GateBarrier", {zone.Width, 1.6f, 0.18f}),
                                       Look("GateBarrier", White));
}

void WaterLooks(World& world, const LevelDescription& data, const LevelZone& zone, GameObject& water,
                float surface) {
    const float w = zone.Width, l = zone.Length;
    // Muddy banks a little wider than the water on the ground round it, never above its
    // surface, and stones along them.
    auto bank = GroundSheet(data, water.GetTransform(), w + 3, l + 3, 0.05f, surface - 0.1f,
                            {0.45f, 0.37f, 0.25f, 1}, {w + 1.2f, l + 1.2f});
    for (int i = 0; i < 10; ++i) {
        float t = MeshKit::Hash(31, i) * 2 - 1, side = i % 2 ? 1.0f : -1.0f;
        Vector3 at = i < 6 ? Vector3{side * (w / 2 + 1.2f), surface, t * l / 2}
                           : Vector3{t * w / 2, surface, side * (l / 2 + 1.2f)};
        float s = 0.6f + 0.8f * MeshKit::Hash(32, i);
        Vector3 world = water.GetTransform().Position() + water.GetTransform().Rotation() * at;
        at.y = std::max(data.HeightAt(world.x, world.z) - water.GetTransform().Position().y, surface) - 0.1f;
        bank->Append(*MeshRecipes::Make("Rock", {s, s * 0.6f, s}, static_cast<unsigned>(i + 40)), at);
    }
    StaticMesh(world, "WaterBanks", water, bank, Look("WaterBank", White), false);
    auto look = Look("Water", {0.42f, 0.7f, 0.95f, 0.82f}, true);
    look->MainTexture = TextureRecipes::Make("Water");
    look->TextureScale = 0.2f;
    look->Emission = {0.02f, 0.06f, 0.1f, 1};
    GameObject& top = world.CreateGameObject("WaterSurface", &water.GetTransform());
    top.GetTransform().LocalPosition = {0, surface, 0};
    auto& renderer = top.AddComponent<MeshRenderer>(Mesh::Plane(w, l), look);
    renderer.CastShadows = false;
    renderer.Static = true;
    // Glints of the sky on the ripples and a light edge where the water meets the bank.
    auto shine = std::make_shared<Mesh>();
    MeshKit glints(*shine);
    const int count = std::max(6, static_cast<int>(w * l / 8));
    for (int i = 0; i < count; ++i) {
        Vector3 at{(MeshKit::Hash(33, i) - 0.5f) * (w - 1.5f), surface + 0.02f,
                   (MeshKit::Hash(34, i) - 0.5f) * (l - 1.5f)};
        glints.Box(at, {0.08f + 0.1f * MeshKit::Hash(35, i), 0.005f, 0.6f + 1.4f * MeshKit::Hash(36, i)},
                   {1, 1, 1, 0.35f + 0.3f * MeshKit::Hash(37, i)}, Quaternion::Euler(0, 35, 0));
    }
    for (float s : {-0.5f, 0.5f}) {
        glints.Box({s * w, surface + 0.015f, 0}, {0.35f, 0.005f, l}, {1, 1, 1, 0.45f});
        glints.Box({0, surface + 0.015f, s * l}, {w, 0.005f, 0.35f}, {1, 1, 1, 0.45f});
    }
    shine->FreeAfterUpload = true;
    auto sparkle = Look("WaterShine", White, true);
    sparkle->Unlit = true;
    GameObject& glow = world.CreateGameObject("WaterShine", &water.GetTransform());
    auto& shineRenderer = glow.AddComponent<MeshRenderer>(shine, sparkle);
    shineRenderer.CastShadows = false;
    shineRenderer.Static = true;
}

} // namespace scenes::gameplay
