/*
 * Drapes a coloured strip with a dark border over the ground between two points, and a cross bar
 * at the far end. Each call to Show samples the straight line, drops every sample onto the ground
 * by raycast, then empties and refills one mesh that the object's MeshRenderer draws. Hiding
 * switches the whole object off but leaves the last path and mesh in place, so the path can still
 * be read afterwards.
 */
#include "level/CouplingGuide.h"

#include "platform/engine/GameObject.h"
#include "platform/geometry/Mesh.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Ground is looked for this far above a point (below a truck's or trailer's underside) and
// this far below it.
constexpr float SearchAbove = 0.4f, SearchBelow = 1.6f;

} // namespace

void CouplingGuide::Awake() {
    auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>();
    ENGINE_ASSERT(renderer != nullptr, "the coupling guide's object needs the MeshRenderer that draws it");
    // Line shares the renderer's mesh, so refilling its vertices and indices changes what is drawn
    // without assigning a mesh again.
    if (!renderer->MeshData) renderer->MeshData = std::make_shared<engine::Mesh>();
    Line = renderer->MeshData;
    renderer->CastShadows = false;
}

bool CouplingGuide::IsShown() const {
    return GetGameObject().ActiveSelf();
}

void CouplingGuide::Hide() {
    GetGameObject().SetActive(false);
}

float CouplingGuide::GroundBelow(engine::Vector3 at) const {
    engine::RaycastHit hit;
    // Triggers are ignored so that only solid colliders count as ground. Where the ray hits
    // nothing, the point keeps its own height.
    if (engine::Physics::Raycast(at + engine::Vector3{0, SearchAbove, 0}, {0, -1, 0},
                                 SearchAbove + SearchBelow, hit, engine::PhysicsLayers::DefaultRaycastLayers,
                                 engine::TriggerQuery::Ignore))
        return hit.Point.y;
    return at.y;
}

void CouplingGuide::Show(engine::Vector3 from, engine::Vector3 to, bool linedUp) {
    GetGameObject().SetActive(true);
    LinedUp = linedUp;
    const float length = engine::Vector3::Distance(from, to);
    // One segment for each metre begun: 7.3 m gives 8 segments and 9 points. The lower bound keeps
    // two points even at zero length; past 40 m the segments grow longer than a metre instead.
    const int segments = std::clamp(static_cast<int>(std::ceil(length)), 1, 40);
    Points.clear();
    for (int i = 0; i <= segments; ++i) {
        engine::Vector3 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(segments));
        p.y = GroundBelow(p);
        Points.push_back(p);
    }
    Line->Vertices.clear();
    Line->Indices.clear();
    const engine::Color colour = linedUp ? On : Off;
    // The lifts stack the layers from border to colour to bar, so that no two strips lie at the
    // same height where they overlap.
    AddStrip(Points, Width + 2 * Border, 0.05f, Edge);
    AddStrip(Points, Width, 0.07f, colour);
    // The cross bar under the trailer's point: where the truck's point has to arrive.
    engine::Vector3 along = to - from;
    along.y = 0;
    engine::Vector3 across =
        engine::Vector3::Cross(engine::Vector3::Up(), along.Normalized()) * (CrossBar / 2);
    // With one point straight above the other there is no direction to cross, so the bar lies
    // along x.
    if (along.Length() < 1e-4f) across = {CrossBar / 2, 0, 0};
    engine::Vector3 end = Points.back();
    std::vector<engine::Vector3> bar{end - across, end + across};
    for (engine::Vector3& p : bar)
        p.y = std::max(GroundBelow(p), end.y);
    AddStrip(bar, Width + 2 * Border, 0.075f, Edge);
    AddStrip(bar, Width, 0.085f, colour);
    Line->MarkChanged();
}

// A flat strip along the points at a height above them, its triangles facing up.
void CouplingGuide::AddStrip(const std::vector<engine::Vector3>& points, float width, float lift,
                             engine::Color tint) {
    if (points.size() < 2) return;
    auto base = static_cast<std::uint32_t>(Line->Vertices.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // The last point has no successor and takes the direction of the segment before it.
        engine::Vector3 dir = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
        dir.y = 0;
        engine::Vector3 side = engine::Vector3::Cross(engine::Vector3::Up(), dir.Normalized()) * (width / 2);
        engine::Vector3 p = points[i] + engine::Vector3{0, lift, 0};
        Line->Vertices.push_back({p + side, {0, 1, 0}, {0, 0}, tint});
        Line->Vertices.push_back({p - side, {0, 1, 0}, {1, 0}, tint});
    }
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
        // Each point added two vertices, so with base 0 segment 1 joins vertices 2 and 3 to 4 and
        // 5.
        std::uint32_t a = base + i * 2;
        Line->Indices.insert(Line->Indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

} // namespace game
