/*
 * Turns a checked scene description into live objects and returns them indexed by name. Load()
 * picks the user's or the shipped file, reads it through the SceneReader and passes the result to
 * Build(), which applies the look and then creates the object tree depth first between
 * BeginBuild() and EndBuild(). For each object, AddParts() gives it a placement and then the
 * components of its kind. Reading relies on the palette, which is itself read through the same
 * user-or-shipped choice on first use.
 */
#include "platform/scene/SceneBuilder.h"
#include "platform/render/MeshRecipes.h"

#include "platform/data/AssetFiles.h"
#include "platform/data/DataFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Palette.h"
#include "platform/scene/SceneReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

namespace engine {
namespace {

constexpr float ButtonLabelShare = 0.45f; // a button's label, as a share of its height

// Makes the mesh for a shape. A recipe that yields no mesh leaves the switch and ends as a box of
// the same Size, so the result does not depend on the recipe succeeding.
std::shared_ptr<Mesh> MakeMesh(const MeshShape& shape) {
    using S = MeshShape::Kind;
    switch (shape.Shape) {
    case S::Box:
        return Mesh::Box(shape.Size);
    case S::Cylinder:
        return Mesh::Cylinder(shape.Radius, shape.Height, shape.Segments);
    case S::Cone:
        return Mesh::Cone(shape.Radius, shape.Height, shape.Segments);
    case S::Plane:
        return Mesh::Plane(shape.Size.x, shape.Size.z);
    case S::Sphere:
        // The first count is half the second, but at least 2: 16 segments give 8, while 3 would
        // give 1 and is raised to 2.
        return Mesh::Sphere(shape.Radius, std::max(2, shape.Segments / 2), shape.Segments);
    case S::Grid: {
        std::vector<float> heights = shape.Heights;
        // Empty heights mean a flat grid, so the copy is padded with zeros to exactly Columns *
        // Rows values.
        heights.resize(static_cast<size_t>(shape.Columns * shape.Rows), 0.0f);
        return Mesh::Heightfield(heights, shape.Columns, shape.Rows, shape.Spacing);
    }
    case S::Recipe:
        if (auto mesh = MeshRecipes::Make(shape.Recipe, shape.Size, static_cast<unsigned>(shape.Seed)))
            return mesh;
        break;
    }
    return Mesh::Box(shape.Size);
}

// Starts from fresh settings, so a value the look leaves out returns to its default and not to
// what the previous scene had. Only QualityLevel is carried over from the existing settings.
void ApplyLook(World& world, const SceneLook& look) {
    auto settings = std::make_shared<RenderSettings>();
    if (const auto* existing = world.FindService<RenderSettings>())
        settings->QualityLevel = existing->QualityLevel;
    if (look.Ambient) settings->Ambient = *look.Ambient;
    if (look.Fog) settings->Fog = *look.Fog;
    if (look.FogColour) settings->FogColor = *look.FogColour;
    if (look.FogDensity) settings->FogDensity = *look.FogDensity;
    if (look.SkyTop) settings->Skybox->Top = *look.SkyTop;
    if (look.SkyHorizon) settings->Skybox->Horizon = *look.SkyHorizon;
    if (look.SkyBottom) settings->Skybox->Bottom = *look.SkyBottom;
    world.Provide<RenderSettings>(settings);
}

void Place(GameObject& object, const SceneObjectSettings& s) {
    Transform& t = object.GetTransform();
    t.LocalPosition = s.Position;
    t.LocalRotation = Quaternion::Euler(s.Rotation.x, s.Rotation.y, s.Rotation.z);
    t.LocalScale = s.Scale;
    // Done after position and rotation are set, because the direction to the point depends on
    // where the object stands; it replaces the described rotation.
    if (s.HasLookAt) t.LookAt(s.LookAt);
}

void Lay(GameObject& object, const SceneObjectSettings& s) {
    auto& rect = object.AddComponent<RectTransform>();
    object.GetTransform().LocalScale = s.Scale;
    rect.KeepClearOf = s.Ui.KeepClearOf;
    rect.KeepInSafeArea = s.Ui.KeepInSafeArea;
    // The two keep-clear settings are assigned before this return, so they hold for filling
    // elements too; anchors, pivot, size and offset are skipped.
    if (s.Ui.Fill) return rect.Stretch();
    rect.AnchorMin = s.Ui.AnchorMin;
    rect.AnchorMax = s.Ui.AnchorMax;
    rect.Pivot = s.Ui.Pivot;
    rect.SizeDelta = s.Ui.Size;
    rect.SetAnchoredPosition(s.Ui.Offset);
}

void Paint(GameObject& object, const SceneObjectSettings& s) {
    auto& image = object.AddComponent<Image>();
    image.Color = s.Colour;
    image.Sprite = s.Sprite;
    image.CornerRadius = s.CornerRadius;
    image.RaycastTarget = s.RaycastTarget;
    if (s.Filled) image.Type = ImageType::Filled;
    image.FillMethod = s.FillMethod;
    image.FillOrigin = s.FillOrigin;
    image.SetFillAmount(s.FillAmount);
}

Text& Write(GameObject& object, const SceneObjectSettings& s, float fontSize) {
    auto& text = object.AddComponent<Text>(s.Label);
    text.FontSize = fontSize;
    text.Color = s.TextColour;
    text.Bold = s.Bold;
    text.Alignment = s.Alignment;
    return text;
}

// Builds the face, then the label as a stretched child, then the Button itself. The label is
// registered as Name + "Label", a name the SceneReader has already claimed, so no described object
// can share it. An empty label makes no child.
void MakeButton(World& world, GameObject& object, const SceneObjectSettings& s, SceneObjects& objects) {
    Paint(object, s);
    if (!s.Label.empty()) {
        GameObject& label = world.CreateGameObject(s.Name + "Label", &object.GetTransform());
        label.AddComponent<RectTransform>().Stretch();
        // Without an explicit font size the label follows the button's height: 100 units high
        // gives 45.
        Write(label, s, s.FontSizeSet ? s.FontSize : s.Ui.Size.y * ButtonLabelShare);
        objects.Add(label.Name, label);
    }
    object.AddComponent<Button>().SetInteractable(s.Interactable);
}

void Light3D(GameObject& object, const SceneObjectSettings& s) {
    auto& light = object.AddComponent<Light>();
    if (s.LightKind) light.Type = *s.LightKind;
    if (s.LightColour) light.LightColor = *s.LightColour;
    if (s.Intensity) light.Intensity = *s.Intensity;
    if (s.Shadows) light.Shadows = *s.Shadows;
    if (s.Range) light.Range = *s.Range;
    if (s.SpotAngle) light.SpotAngle = *s.SpotAngle;
}

void Camera3D(GameObject& object, const SceneObjectSettings& s) {
    auto& camera = object.AddComponent<Camera>();
    if (s.FieldOfView) camera.FieldOfView = *s.FieldOfView;
    if (s.NearClip) camera.NearClip = *s.NearClip;
    if (s.FarClip) camera.FarClip = *s.FarClip;
}

// Placement comes first and depends on the family: a canvas gets a bare RectTransform, other UI
// kinds go through Lay(), 3D kinds through Place(). Object, Canvas and Panel need nothing more and
// reach the default case.
void AddParts(World& world, GameObject& object, const SceneObjectSettings& s, const SceneDescription& scene,
              SceneObjects& objects) {
    using K = SceneObjectKind;
    if (IsUiKind(s.Kind)) {
        if (s.Kind == K::Canvas) {
            object.AddComponent<RectTransform>();
            object.AddComponent<Canvas>().SortOrder = s.SortOrder;
        } else {
            Lay(object, s);
        }
    } else {
        Place(object, s);
    }
    switch (s.Kind) {
    case K::Image:
        return Paint(object, s);
    case K::Text:
        Write(object, s, s.FontSize);
        return;
    case K::Button:
        return MakeButton(world, object, s, objects);
    case K::Mesh: {
        // at() throws for a name the scene lacks, so a description built by hand must list every
        // material its meshes use; the SceneReader checks this for files.
        auto& renderer = object.AddComponent<MeshRenderer>(MakeMesh(s.Mesh), scene.Materials.at(s.Material));
        renderer.CastShadows = s.CastShadows;
        renderer.Static = s.Static;
        return;
    }
    case K::Light:
        return Light3D(object, s);
    case K::Camera:
        return Camera3D(object, s);
    default:
        return;
    }
}

// Creates one object and then its subtree. Parts are added before the children, so a parent is
// already placed when a child's LookAt is worked out, and a button's label precedes its described
// children.
void Create(World& world, const SceneObjectSettings& s, Transform* parent, const SceneDescription& scene,
            SceneObjects& objects) {
    GameObject& object = world.CreateGameObject(s.Name, parent);
    object.Tag = s.Tag;
    objects.Add(s.Name, object);
    AddParts(world, object, s, scene, objects);
    for (const SceneObjectSettings& child : s.Children)
        Create(world, child, &object.GetTransform(), scene, objects);
    // Switched off last, once the whole subtree exists.
    if (!s.Active) object.SetActive(false);
}

// Reads a description; nullopt when the file is missing or has issues (which stay in file).
std::optional<SceneDescription> ReadClean(const DataFile& file, const SpriteLibrary* sprites) {
    if (!file.Exists()) return std::nullopt;
    // Reading is what collects the issues, so HasIssues() is only meaningful after it.
    SceneDescription scene = SceneReader(file, SceneBuilder::GamePalette(), sprites).Read();
    if (file.HasIssues()) return std::nullopt;
    return scene;
}

[[noreturn]] void StopOnShippedData(const DataFile& file) {
    std::string message = "the game's own data has mistakes; fix them and build again:\n" + file.IssueList();
    Log::Error(message);
    ENGINE_ASSERT(false, message.c_str());
    // Keeps the noreturn promise even if the assertion returns.
    std::abort();
}

// A file the user's folder has and reads clean, else the shipped one (which must read clean).
DataFile ReadUserOrShipped(const std::string& relative, const std::function<bool(const DataFile&)>& clean) {
    // Remembers whether the user's file passed. If it did not, or there was none, the check runs
    // on the file that was returned. The callback may therefore run twice, and must overwrite its
    // result each time instead of adding to it.
    bool isClean = false;
    DataFile file =
        DataFile::ReadUserOrShipped(relative, [&](const DataFile& user) { return isClean = clean(user); });
    if (!isClean && !clean(file)) StopOnShippedData(file); // the shipped one, which must read clean
    return file;
}

} // namespace

const Palette& SceneBuilder::GamePalette() {
    // A function-local static: the file is read on the first call, and later calls return the same
    // object.
    static const Palette palette = [] {
        Palette read;
        ReadUserOrShipped("scenes/palette.json", [&](const DataFile& file) {
            read = Palette::Read(file);
            // Called before HasIssues(), so that an issue it adds counts in the result.
            file.ReportUnreadKeys();
            return !file.HasIssues();
        });
        return read;
    }();
    return palette;
}

SceneObjects SceneBuilder::Load(World& world, const std::string& sceneName) {
    const SpriteLibrary* sprites = world.FindService<SpriteLibrary>();
    std::optional<SceneDescription> scene;
    ReadUserOrShipped(FileOf(sceneName), [&](const DataFile& file) {
        scene = ReadClean(file, sprites);
        return scene.has_value();
    });
    // The scene holds a value here: either the last check filled it, or StopOnShippedData() ended
    // the program.
    return Build(world, *scene);
}

SceneObjects SceneBuilder::Build(World& world, const SceneDescription& scene) {
    SceneObjects objects(scene.Source);
    world.BeginBuild();
    if (scene.Look) ApplyLook(world, *scene.Look);
    for (const SceneObjectSettings& root : scene.Objects)
        Create(world, root, nullptr, scene, objects);
    world.EndBuild();
    return objects;
}

} // namespace engine
