#pragma once
// What a scene description says about one object: its name, tag, active state, its kind and that
// kind's values, and its children. Plain data with the defaults in one place, checked once by the
// SceneReader and turned into a live object by the SceneBuilder.

#include "platform/engine/Math.h"
#include "platform/picture/Texture.h"
#include "platform/render/Light.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class SceneObjectKind {
    Object, // 3D: a placement only, to group others
    Mesh,   // 3D: a mesh from data with a material
    Light,
    Camera,
    Canvas, // UI: the root of a screen
    Panel,  // UI: a rectangle that groups others (a page, an overlay, a row)
    Image,
    Text,
    Button, // UI: an image that is pressed, with its label as a child "<name>Label"
};

// True for the kinds laid out by a RectTransform.
constexpr bool IsUiKind(SceneObjectKind kind) {
    return kind >= SceneObjectKind::Canvas;
}

// Where a UI element sits in its parent; see RectTransform.
struct UiPlacement {
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 Offset{0, 0};         // canvas units, the pivot from the anchors' point
    Vector2 Size{100, 100};       // canvas units (beyond the anchors' span when they differ)
    bool Fill = false;            // fills the parent exactly; the values above are ignored
    std::vector<int> KeepClearOf; // banner slots whose rectangles it stays out of
    bool KeepInSafeArea = false;  // clear of a notch and rounded corners; true beside banners
};

struct MeshShape {
    enum class Kind { Box, Cylinder, Cone, Plane, Sphere, Grid, Recipe } Shape = Kind::Box;
    Vector3 Size{1, 1, 1};      // box and recipe; plane uses x (width) and z (depth)
    float Radius = 0.5f;        // cylinder, cone, sphere
    float Height = 1;           // cylinder, cone
    int Segments = 16;          // cylinder, cone, sphere
    int Columns = 2, Rows = 2;  // grid: points along x and z
    float Spacing = 1;          // grid: metres between points
    std::vector<float> Heights; // grid: Columns * Rows heights, row by row; empty for flat
    std::string Recipe;         // recipe: the name of one of the mesh recipes
    int Seed = 1;               // recipe: varies what the recipe lets vary
};

struct SceneObjectSettings {
    std::string Name;
    std::string Tag = "Untagged";
    bool Active = true;
    SceneObjectKind Kind = SceneObjectKind::Object;
    std::string Path; // where the description has it, for messages ("MenuCanvas/CoinsPanel")

    // 3D placement, in the parent's space.
    Vector3 Position;
    Vector3 Rotation; // Euler angles in degrees
    Vector3 Scale{1, 1, 1};
    bool HasLookAt = false;
    Vector3 LookAt; // a world point the object turns to face, after placing it

    UiPlacement Ui;
    int SortOrder = 0; // canvas: higher draws on top

    // Image and button face.
    Color Colour{1, 1, 1, 1};
    std::shared_ptr<Texture> Sprite;
    float CornerRadius = 0;
    bool RaycastTarget = true;
    bool Filled = false;
    ImageFillMethod FillMethod = ImageFillMethod::Horizontal;
    int FillOrigin = 0;
    float FillAmount = 1;
    bool Interactable = true; // button

    // Text, and a button's label.
    std::string Label;
    float FontSize = 40; // canvas units; a button's label defaults to 45 % of its height
    bool FontSizeSet = false;
    Color TextColour{1, 1, 1, 1};
    bool Bold = false;
    TextAlignment Alignment = TextAlignment::MiddleCenter;

    // Mesh.
    MeshShape Mesh;
    std::string Material; // a name from the scene's materials
    bool CastShadows = true;
    bool Static = false; // scenery that never moves: the renderer reads its place once

    // Light and camera: a value left out keeps the component's own default.
    std::optional<LightType> LightKind;
    std::optional<Color> LightColour;
    std::optional<float> Intensity;
    std::optional<LightShadows> Shadows;
    std::optional<float> Range, SpotAngle;
    std::optional<float> FieldOfView, NearClip, FarClip;

    std::vector<SceneObjectSettings> Children;
};

} // namespace engine
