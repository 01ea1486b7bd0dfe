#include "platform/render/Minimap.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float CameraClearance = 50; // metres from the camera down to the marks
constexpr float PointerReach = 0.8f;  // share of the view radius the zone pointer stands at

// Degrees the forward axis of a rotation turns from +z about the vertical.
float HeadingOf(const Transform& t) {
    // With x first, the angle is measured from +z: a forward of (1,0,0) gives 90 degrees.
    Vector3 forward = t.Forward();
    return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
}

} // namespace

void Minimap::SetRoute(const std::vector<Vector3>& points) {
    // The old route goes before the length check, so passing fewer than two points simply clears
    // it.
    if (Route) GetWorld().Destroy(*Route);
    Route = nullptr;
    if (points.size() < 2) return;
    std::vector<Vector3> local;
    // The ribbon becomes a child of the map, so its points are converted to the map's local space;
    // their own heights are replaced by MarkHeight.
    for (Vector3 p : points)
        local.push_back(GetTransform().InverseTransformPoint({p.x, MarkHeight, p.z}));
    GameObject& route = Mark("MapRoute", RouteColor);
    route.GetComponent<MeshRenderer>()->MeshData = Mesh::Ribbon(local, RouteWidth);
    Route = &route;
}

void Minimap::MarkZone(Vector3 centre, Vector2 size, float yawDegrees) {
    GameObject& zone = Mark("MapZone", ZoneColor);
    // Just above the route, so a parking zone on the route shows whole.
    zone.GetTransform().SetPosition({centre.x, MarkHeight + 0.5f, centre.z});
    zone.GetTransform().SetRotation(Quaternion::AngleAxis(yawDegrees, Vector3::Up()));
    zone.GetComponent<MeshRenderer>()->MeshData = Mesh::Plane(size.x, size.y);
    PointedZone = centre;
    HasZone = true;
}

bool Minimap::ZonePointerShown(Vector2& onMap) const {
    const GameObject* pointer = ZonePointer.Get();
    if (!pointer || !pointer->ActiveSelf()) return false;
    onMap = PointerOnMap;
    return true;
}

// The zone's pointer stands on a circle inside the picture's edge, its tip towards the zone;
// it goes once the zone itself is on the map.
void Minimap::PlaceZonePointer(const Transform& followed, float mapHeading) {
    GameObject* pointer = ZonePointer.Get();
    if (!pointer) return;
    Vector3 at = followed.Position();
    Vector3 away{PointedZone.x - at.x, 0, PointedZone.z - at.z};
    float distance = away.Length();
    bool show = HasZone && distance > ViewRadius * PointerReach;
    pointer->SetActive(show);
    if (!show) return;
    Vector3 towards = away * (1.0f / distance);
    float reach = ViewRadius * PointerReach;
    Transform& t = pointer->GetTransform();
    t.SetPosition({at.x + towards.x * reach, MarkHeight + 1, at.z + towards.z * reach});
    float bearing = std::atan2(towards.x, towards.z) * 180.0f / 3.14159265f;
    t.SetRotation(Quaternion::AngleAxis(bearing, Vector3::Up()) *
                  Quaternion::AngleAxis(90, Vector3::Right()));
    t.LocalScale = Vector3::One() * (ViewRadius * 0.12f);
    // Turned into the map's frame: the map's up is its heading.
    float turn = mapHeading * 3.14159265f / 180.0f;
    float right = towards.x * std::cos(turn) - towards.z * std::sin(turn);
    float up = towards.x * std::sin(turn) + towards.z * std::cos(turn);
    PointerOnMap = Vector2{right, up} * reach;
}

const std::shared_ptr<Texture>& Minimap::Picture() {
    if (!View) View = Texture::RenderTexture(Resolution, Resolution, "minimap");
    return View;
}

void Minimap::Awake() {
    GameObject& eye = GetWorld().CreateGameObject("MinimapCamera", &GetTransform());
    Eye = &eye.AddComponent<Camera>();
    Eye->Orthographic = true;
    Eye->OrthographicSize = ViewRadius;
    Eye->CullingMask = ShownLayers;
    Eye->BackgroundColor = Background;
    Eye->TargetTexture = Picture();
    Eye->NearClip = 1;
    Eye->FarClip = MarkHeight + CameraClearance + 200; // down to 200 m under the origin
    Eye->Depth = -100;
    GameObject& arrow = Mark("MapArrow", ArrowColor);
    // A cone laid flat, its tip forward: seen from above, an arrow head.
    arrow.GetComponent<MeshRenderer>()->MeshData = Mesh::Cone(0.5f, 1.2f, 3);
    Arrow = &arrow;
    GameObject& pointer = Mark("MapZonePointer", ZoneColor);
    pointer.GetComponent<MeshRenderer>()->MeshData = Mesh::Cone(0.5f, 1.2f, 3);
    pointer.SetActive(false);
    ZonePointer = &pointer;
}

void Minimap::LateUpdate() {
    if (!Eye) return;
    // A camera that stays disabled leaves its last picture in the texture.
    Eye->SetEnabled(Frames++ % std::max(RedrawEvery, 1) == 0);
    GameObject* target = Target.Get();
    if (!target) return;
    const Transform& followed = target->GetTransform();
    Vector3 at = followed.Position();
    float heading = RotateWithTarget ? HeadingOf(followed) : 0.0f;
    Transform& eye = Eye->GetGameObject().GetTransform();
    eye.SetPosition({at.x, MarkHeight + CameraClearance, at.z});
    eye.SetRotation(Quaternion::AngleAxis(heading, Vector3::Up()) *
                    Quaternion::AngleAxis(90, Vector3::Right()));
    Eye->OrthographicSize = ViewRadius;
    if (GameObject* arrow = Arrow.Get()) {
        Transform& t = arrow->GetTransform();
        t.SetPosition({at.x, MarkHeight + 1, at.z});
        t.SetRotation(Quaternion::AngleAxis(HeadingOf(followed), Vector3::Up()) *
                      Quaternion::AngleAxis(90, Vector3::Right()));
        t.LocalScale = Vector3::One() * (ViewRadius * 0.14f);
    }
    PlaceZonePointer(followed, heading);
}

// Gives each mark its own material, so colours stay independent, and a unit box as a mesh that
// callers replace. Unlit paint shows the colour as given, and shadows are off because the marks
// hang above the level.
GameObject& Minimap::Mark(const char* name, Color color) {
    GameObject& mark = GetWorld().CreateGameObject(name, &GetTransform());
    mark.Layer = RenderLayers::MapOnly;
    auto paint = std::make_shared<Material>();
    paint->Name = name;
    paint->BaseColor = color;
    paint->Unlit = true;
    auto& renderer = mark.AddComponent<MeshRenderer>(Mesh::Box({1, 1, 1}), paint);
    renderer.CastShadows = false;
    return mark;
}

} // namespace engine
