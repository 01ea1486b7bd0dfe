// The designed road of a hill level, drawn along its centre line: gravel shoulders, the asphalt,
// painted edge lines and a dashed centre line. The ground under it is already shaped to it.

#include "scenes/GamePlaySceneParts.h"

#include "level/LevelManager.h"

#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace scenes::gameplay {

using namespace engine;

namespace {

using game::LevelRoadSample;

// Metres above the shaped ground: the shoulders, the asphalt and the paint, in that order, so
// neither the ground nor each other shows through.
constexpr float ShoulderLift = 0.07f, SurfaceLift = 0.1f, PaintLift = 0.13f;
constexpr float EdgeLineWidth = 0.2f, EdgeLineInset = 0.35f; // metres
constexpr float CentreLineWidth = 0.16f, DashLength = 3.0f, DashGap = 4.0f;

// The direction across the road at sample i, to the right of travel, one metre long.
Vector3 Across(const std::vector<LevelRoadSample>& samples, size_t i) {
    const LevelRoadSample& a = samples[i > 0 ? i - 1 : 0];
    const LevelRoadSample& b = samples[i + 1 < samples.size() ? i + 1 : i];
    Vector3 along{b.X - a.X, 0, b.Z - a.Z};
    return Vector3::Cross(Vector3::Up(), along.Normalized()).Normalized();
}

// A line across the road: Halves of the road's half width plus Metres, to the right of the centre.
struct Offset {
    float Halves = 0, Metres = 0;
    float At(float halfWidth) const { return Halves * halfWidth + Metres; }
};

// A strip along the road between two offsets, lifted above the road surface, over samples first
// to last.
void Strip(Mesh& mesh, const std::vector<LevelRoadSample>& samples, size_t first, size_t last, Offset left,
           Offset right, float lift, Color tint) {
    const auto base = static_cast<std::uint32_t>(mesh.Vertices.size());
    float along = 0;
    for (size_t i = first; i <= last; ++i) {
        const LevelRoadSample& s = samples[i];
        if (i > first) along = s.Along - samples[first].Along;
        Vector3 centre{s.X, s.Height + lift, s.Z}, side = Across(samples, i);
        float half = s.Width / 2;
        // Right edge first: the winding that faces up.
        mesh.Vertices.push_back({centre + side * right.At(half), {0, 1, 0}, {1, along / s.Width}, tint});
        mesh.Vertices.push_back({centre + side * left.At(half), {0, 1, 0}, {0, along / s.Width}, tint});
    }
    for (std::uint32_t k = 0; k + first < last; ++k) {
        std::uint32_t a = base + k * 2;
        mesh.Indices.insert(mesh.Indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

std::shared_ptr<Mesh> Paint(const std::vector<LevelRoadSample>& samples) {
    auto paint = std::make_shared<Mesh>();
    const size_t last = samples.size() - 1;
    const Color white{0.95f, 0.95f, 0.92f, 1}, yellow{0.95f, 0.78f, 0.2f, 1};
    Strip(*paint, samples, 0, last, {-1, EdgeLineInset}, {-1, EdgeLineInset + EdgeLineWidth}, PaintLift,
          white);
    Strip(*paint, samples, 0, last, {1, -EdgeLineInset - EdgeLineWidth}, {1, -EdgeLineInset}, PaintLift,
          white);
    // The dashes: runs of samples DashLength long, DashGap apart.
    const float period = DashLength + DashGap;
    for (size_t i = 0; i < last;) {
        size_t end = i;
        while (end < last && samples[end].Along - samples[i].Along < DashLength)
            ++end;
        if (end > i)
            Strip(*paint, samples, i, end, {0, -CentreLineWidth / 2}, {0, CentreLineWidth / 2}, PaintLift,
                  yellow);
        size_t next = end;
        while (next < last && samples[next].Along - samples[i].Along < period)
            ++next;
        if (next == i) break;
        i = next;
    }
    paint->MarkChanged();
    return paint;
}

} // namespace

void BuildDesignedRoad(World& world, game::LevelManager& level, const game::LevelDescription& data,
                       GameObject& road) {
    const std::vector<LevelRoadSample>& samples = data.Road.Samples;
    if (samples.size() < 2) return;
    const float shoulder = data.Road.Shoulder;
    auto sides = std::make_shared<Mesh>();
    Strip(*sides, samples, 0, samples.size() - 1, {-1, -shoulder}, {1, shoulder}, ShoulderLift, {1, 1, 1, 1});
    sides->MarkChanged();
    sides->FreeAfterUpload = true; // the ground under it carries the truck
    GameObject& shoulders = world.CreateGameObject("RoadSides", &road.GetTransform());
    shoulders.AddComponent<MeshRenderer>(sides, level.RoadSidesMat).CastShadows = false;

    auto surface = std::make_shared<Mesh>();
    Strip(*surface, samples, 0, samples.size() - 1, {-1, 0}, {1, 0}, SurfaceLift, {1, 1, 1, 1});
    surface->MarkChanged();
    surface->FreeAfterUpload = true;
    GameObject& asphalt = world.CreateGameObject("RoadSurface", &road.GetTransform());
    asphalt.AddComponent<MeshRenderer>(surface, level.RoadMat).CastShadows = false;

    GameObject& lines = world.CreateGameObject("RoadLines", &road.GetTransform());
    std::shared_ptr<Mesh> painted = Paint(samples);
    painted->FreeAfterUpload = true;
    auto& paint = lines.AddComponent<MeshRenderer>(painted, Look("RoadPaint", {1, 1, 1, 1}));
    paint.CastShadows = false;
    paint.Static = true;
}

} // namespace scenes::gameplay
