#pragma once
// A map of the level seen from straight above, drawn into a picture that a UI image shows in a
// corner of the HUD: a top-down camera follows the target (the active truck), with the route,
// zones (the parking) and an arrow for the target marked on a layer only map cameras draw.
// The map draws the ground (objects on RenderLayers::Ground) and the marks, not the level's
// trees, rocks and vehicles, whose second pass would cost as much as the main view's.
// Keep the minimap's own object unscaled; the marks are its children.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/picture/Texture.h"
#include "platform/render/Camera.h"

#include <memory>
#include <vector>

namespace engine {

struct Material;

class Minimap : public Component {
public:
    Ref<GameObject> Target;       // followed in LateUpdate; while empty the map holds still
    float ViewRadius = 70;        // metres from the picture's centre to its top edge
    bool RotateWithTarget = true; // the target's heading points up; false: +z (north) is up
    int Resolution = 256;         // pixels per side of the picture, read when it is made
    // World height the marks lie at, above any ground of a level: the map looks straight down,
    // so height does not move a mark on it, and marks up here stay over trees and hills.
    float MarkHeight = 300;
    float RouteWidth = 5; // metres
    // Frames from one drawing of the picture to the next: the map moves slowly, and a frame that
    // draws it pays for a second pass over the level and a switch of framebuffer, which the
    // software rasteriser feels (about a fifth of a frame).
    int RedrawEvery = 4;
    // Layers the map camera draws, read when the map wakes.
    int ShownLayers = (1 << RenderLayers::Ground) | (1 << RenderLayers::MapOnly);
    Color Background{0.18f, 0.24f, 0.18f, 1};
    Color RouteColor{1.0f, 0.82f, 0.2f, 1};
    Color ZoneColor{0.25f, 0.75f, 1.0f, 1};
    Color ArrowColor{1.0f, 0.3f, 0.25f, 1};

    // Marks the route through these world points, in driving order; replaces an earlier route.
    void SetRoute(const std::vector<Vector3>& points);
    // Marks a zone: a rectangle size.x by size.y metres (along x and z) around centre, turned
    // by yaw degrees about the vertical. While the last zone marked lies beyond the map's edge,
    // a pointer at the edge shows which way it lies (the parking zone, from the start).
    void MarkZone(Vector3 centre, Vector2 size, float yawDegrees = 0);
    // Whether the pointer to the zone shows, and where on the map: metres right and up from the
    // picture's centre, as the map is turned.
    bool ZonePointerShown(Vector2& onMap) const;

    // The picture to show in a UI Image (its Sprite), made on first use: a scene may hand it to
    // its image before the map wakes.
    const std::shared_ptr<Texture>& Picture();
    // The top-down camera; nullptr until the map wakes.
    Camera* MapCamera() const { return Eye; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    GameObject& Mark(const char* name, Color color);
    void PlaceZonePointer(const Transform& followed, float mapHeading);

    std::shared_ptr<Texture> View; // the picture
    Camera* Eye = nullptr;
    Ref<GameObject> Route, Arrow, ZonePointer;
    Vector3 PointedZone;
    bool HasZone = false;
    Vector2 PointerOnMap;
    long Frames = 0;
};

} // namespace engine
