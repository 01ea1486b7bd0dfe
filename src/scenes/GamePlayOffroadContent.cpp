// The offroad set's ground under the chosen level's object: the track worn along the route with
// its ruts, the mud patches, the fords' shallow water and the rock fields beside the track.

#include "scenes/GamePlaySceneParts.h"

#include "level/LevelManager.h"
#include "level/OffroadGround.h"
#include "level/SoftGround.h"

#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureRecipes.h"

#include <algorithm>
#include <cmath>

namespace scenes::gameplay {

using namespace engine;

namespace {

using game::LevelDescription;
using game::LevelMarker;
using game::LevelOffroad;
using game::LevelZone;
using game::OffroadGround;

constexpr float DegToRad = 3.14159265f / 180.0f;
constexpr float TrackWidthWithout = 6; // metres kept clear of rocks where a level draws no track

// The ground's height as its drawn triangles have it (each cell split from its (+x, 0) corner to
// its (0, +z) corner), so strips laid on rough ground do not dip under the ground's ridges.
float DrawnHeight(const LevelDescription& data, float x, float z) {
    const int n = data.Samples();
    const float half = data.Terrain.Size / 2;
    float fx = std::clamp((x + half) / data.Terrain.Spacing, 0.0f, static_cast<float>(n - 1) - 1e-4f);
    float fz = std::clamp((z + half) / data.Terrain.Spacing, 0.0f, static_cast<float>(n - 1) - 1e-4f);
    int c = static_cast<int>(fx), r = static_cast<int>(fz);
    float tx = fx - static_cast<float>(c), tz = fz - static_cast<float>(r);
    auto at = [&](int rr, int cc) { return data.Heights[static_cast<size_t>(rr * n + cc)]; };
    if (tx + tz <= 1) return at(r, c) + (at(r, c + 1) - at(r, c)) * tx + (at(r + 1, c) - at(r, c)) * tz;
    return at(r + 1, c + 1) + (at(r + 1, c) - at(r + 1, c + 1)) * (1 - tx) +
           (at(r, c + 1) - at(r + 1, c + 1)) * (1 - tz);
}

// A place on the ground, lifted, with the ground's normal there.
Vertex GroundVertex(const LevelDescription& data, float x, float z, float lift, Vector2 uv, Color tint) {
    float dx = data.HeightAt(x + 0.5f, z) - data.HeightAt(x - 0.5f, z);
    float dz = data.HeightAt(x, z + 0.5f) - data.HeightAt(x, z - 0.5f);
    return {{x, DrawnHeight(data, x, z) + lift, z}, Vector3{-dx, 1, -dz}.Normalized(), uv, tint};
}

// A strip lying on the ground along a line, its middle offset sideways (metres, + to the right).
// It is cut across every metre and a half or so, so it follows the ground's folds under it.
void AppendStrip(Mesh& mesh, const LevelDescription& data, const std::vector<LevelMarker>& line, float width,
                 float offset, float lift, Color tint) {
    const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
    const int across = std::max(1, static_cast<int>(std::ceil(width / 1.5f)));
    const auto columns = static_cast<std::uint32_t>(across + 1);
    float along = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const LevelMarker& a = line[i == 0 ? 0 : i - 1];
        const LevelMarker& b = line[i + 1 < line.size() ? i + 1 : i];
        float dx = b.X - a.X, dz = b.Z - a.Z, length = std::max(std::hypot(dx, dz), 1e-3f);
        float sx = dz / length, sz = -dx / length; // to the right of the way along
        if (i > 0) along += std::hypot(line[i].X - line[i - 1].X, line[i].Z - line[i - 1].Z);
        for (int k = 0; k <= across; ++k) {
            float u = static_cast<float>(k) / static_cast<float>(across);
            float side = offset + width / 2 - u * width;
            mesh.Vertices.push_back(GroundVertex(data, line[i].X + sx * side, line[i].Z + sz * side, lift,
                                                 {u, along / width}, tint));
        }
    }
    for (std::uint32_t i = 0; i + 1 < line.size(); ++i) {
        for (std::uint32_t k = 0; k < columns - 1; ++k) {
            std::uint32_t a = first + i * columns + k, b = a + columns;
            mesh.Indices.insert(mesh.Indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
}

// The worn track and the two ruts in it, in the look's road-side ground (swapped for snow).
void Track(World& world, game::LevelManager& level, const LevelDescription& data, GameObject& parent) {
    const float width = data.Offroad.Ground.Width;
    if (width <= 0) return;
    std::vector<LevelMarker> line = OffroadGround::TrackLine(data);
    auto mesh = std::make_shared<Mesh>();
    AppendStrip(*mesh, data, line, width, 0, 0.08f, {0.92f, 0.88f, 0.84f, 1});
    for (float side : {-1.05f, 1.05f})
        AppendStrip(*mesh, data, line, 0.75f, side, 0.11f, {0.55f, 0.5f, 0.46f, 1});
    mesh->MarkChanged();
    mesh->FreeAfterUpload = true;
    auto& renderer = world.CreateGameObject("OffroadTrack", &parent.GetTransform())
                         .AddComponent<MeshRenderer>(mesh, level.RoadSidesMat);
    renderer.Static = true;
    renderer.CastShadows = false;
}

// A patch of the ground inside a zone, fading out towards its rim (an oval inside the box).
void AppendPatch(Mesh& mesh, const LevelDescription& data, const LevelZone& zone, float lift, Color tint) {
    const int across = std::max(2, static_cast<int>(zone.Width / 1.5f)) + 1;
    const int along = std::max(2, static_cast<int>(zone.Length / 1.5f)) + 1;
    const float h = zone.At.Heading * DegToRad;
    const Vector3 right{std::cos(h), 0, -std::sin(h)}, forward{std::sin(h), 0, std::cos(h)};
    const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < along; ++j) {
            float u = static_cast<float>(i) / static_cast<float>(across - 1) - 0.5f;
            float v = static_cast<float>(j) / static_cast<float>(along - 1) - 0.5f;
            Vector3 at =
                Vector3{zone.At.X, 0, zone.At.Z} + right * (u * zone.Width) + forward * (v * zone.Length);
            float rim = std::sqrt(u * u + v * v) * 2; // 0 in the middle, 1 on the oval's edge
            Color c = tint;
            c.a = tint.a * std::clamp((1.0f - rim) / 0.35f, 0.0f, 1.0f);
            mesh.Vertices.push_back(
                GroundVertex(data, at.x, at.z, lift, {u * zone.Width / 4, v * zone.Length / 4}, c));
        }
    }
    for (int i = 0; i + 1 < across; ++i) {
        for (int j = 0; j + 1 < along; ++j) {
            auto a = first + static_cast<std::uint32_t>(i * along + j);
            auto b = a + static_cast<std::uint32_t>(along);
            mesh.Indices.insert(mesh.Indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
}

GameObject& SoftZone(World& world, const std::string& name, const std::string& tag, GameObject& parent,
                     const LevelZone& zone, float drag, float bottom) {
    GameObject& object = world.CreateGameObject(name, &parent.GetTransform());
    object.Tag = tag;
    object.GetTransform().SetPosition({zone.At.X, bottom, zone.At.Z});
    object.GetTransform().SetRotation(Quaternion::Euler(0, zone.At.Heading, 0));
    object.AddComponent<BoxCollider>(Vector3{zone.Width, 4, zone.Length}, Vector3{0, 2, 0}).IsTrigger = true;
    object.AddComponent<game::SoftGround>().Drag = drag;
    return object;
}

// Mud: a darker, wetter ground that slows what drives through it.
void Mud(World& world, const LevelDescription& data, GameObject& parent) {
    if (data.Offroad.Mud.empty()) return;
    auto mesh = std::make_shared<Mesh>();
    for (size_t i = 0; i < data.Offroad.Mud.size(); ++i) {
        const LevelOffroad::Patch& mud = data.Offroad.Mud[i];
        SoftZone(world, "Mud" + std::to_string(i), "Mud", parent, mud.Zone, mud.Drag,
                 data.HeightAt(mud.Zone.At.X, mud.Zone.At.Z) - 1);
        AppendPatch(*mesh, data, mud.Zone, 0.14f, {0.42f, 0.3f, 0.2f, 0.92f});
    }
    mesh->MarkChanged();
    mesh->FreeAfterUpload = true;
    auto look = Look("Mud", {0.75f, 0.72f, 0.7f, 1}, true);
    look->MainTexture = TextureRecipes::Make("Dirt");
    auto& renderer =
        world.CreateGameObject("MudPatches", &parent.GetTransform()).AddComponent<MeshRenderer>(mesh, look);
    renderer.Static = true;
    renderer.CastShadows = false;
}

// A ford: shallow, muddy water over a dip in the track. It splashes the tyres and slows the truck,
// but it is not the deep water that fails the level.
void Fords(World& world, const LevelDescription& data, GameObject& parent) {
    for (size_t i = 0; i < data.Offroad.Fords.size(); ++i) {
        const LevelOffroad::Ford& ford = data.Offroad.Fords[i];
        const float bed = data.HeightAt(ford.Zone.At.X, ford.Zone.At.Z);
        GameObject& zone =
            SoftZone(world, "Ford" + std::to_string(i), "Ford", parent, ford.Zone, ford.Drag, bed - 0.6f);
        GameObject& surface = world.CreateGameObject("FordWater", &zone.GetTransform());
        surface.GetTransform().LocalPosition = {0, 0.6f + ford.Depth - 0.08f, 0};
        auto look = Look("FordWater", {0.3f, 0.45f, 0.55f, 0.62f}, true);
        look->Emission = {0.03f, 0.05f, 0.07f, 1};
        auto& renderer =
            surface.AddComponent<MeshRenderer>(Mesh::Plane(ford.Zone.Width + 3, ford.Zone.Length + 3), look);
        renderer.CastShadows = false;
    }
}

// Boulders beside the track, solid: the truck keeps to the track between them.
void RockFields(World& world, game::LevelManager& level, const LevelDescription& data, GameObject& parent) {
    if (data.Offroad.RockFields.empty()) return;
    const std::vector<LevelMarker> line = OffroadGround::TrackLine(data);
    const float track = data.Offroad.Ground.Width > 0 ? data.Offroad.Ground.Width : TrackWidthWithout;
    auto clearOfTrack = [&](float x, float z, float radius) {
        float keep = track / 2 + 2.5f + radius;
        if (OffroadGround::DistanceToRoute(data, x, z) < keep) return false;
        for (const LevelMarker& p : line)
            if (std::hypot(p.X - x, p.Z - z) < keep) return false;
        return !OffroadGround::Inside(data.Parking, x, z, 6);
    };
    auto mesh = std::make_shared<Mesh>();
    for (const LevelOffroad::RockField& field : data.Offroad.RockFields) {
        Random rng;
        rng.Seed(field.Seed);
        const float h = field.Zone.At.Heading * DegToRad;
        for (int k = 0; k < field.Rocks; ++k) {
            float u = rng.Range(-0.5f, 0.5f) * field.Zone.Width,
                  v = rng.Range(-0.5f, 0.5f) * field.Zone.Length;
            float radius = rng.Range(0.6f, 1.5f);
            float x = field.Zone.At.X + u * std::cos(h) + v * std::sin(h);
            float z = field.Zone.At.Z - u * std::sin(h) + v * std::cos(h);
            if (!clearOfTrack(x, z, radius)) continue;
            Vector3 at{x, data.HeightAt(x, z) - radius * 0.3f, z};
            // Drawn one by one: the order of a call's arguments differs between compilers.
            float tilt = rng.Range(-20.0f, 20.0f);
            float spin = rng.Range(0.0f, 360.0f);
            Quaternion turn = Quaternion::Euler(tilt, spin, 0);
            mesh->Append(*Mesh::Sphere(radius, 4, 7, {0.62f, 0.6f, 0.57f, 1}), at, turn);
        }
    }
    // One object for all the boulders: drawn in one go, and solid as one static mesh, so a level
    // full of rocks costs the physics step no more than one collider.
    GameObject& rocks = world.CreateGameObject("RockFieldRocks", &parent.GetTransform());
    auto& renderer = rocks.AddComponent<MeshRenderer>(mesh, level.RockMat);
    renderer.Static = true;
    renderer.CastShadows = false;
    rocks.AddComponent<MeshCollider>(mesh);
}

} // namespace

void BuildOffroadGround(World& world, game::LevelManager& level, const LevelDescription& data,
                        GameObject& levelObject) {
    Track(world, level, data, levelObject);
    Mud(world, data, levelObject);
    Fords(world, data, levelObject);
    RockFields(world, level, data, levelObject);
}

} // namespace scenes::gameplay
