/*
 * Reads a scene file into a SceneDescription, checking it on the way and collecting mistakes in
 * the DataFile instead of stopping at the first. Materials and templates are read before the
 * objects, because objects refer to both by name. ReadObject() handles one object and recurses
 * through ReadChildren(); it applies the template's values first and the object's own over them,
 * using the same field readers for both. Names, Templates and Scene are shared by these steps, and
 * Names is not cleared between reads, so a reader serves one file once.
 */
#include "platform/scene/SceneReader.h"
#include "platform/render/MeshRecipes.h"

#include "platform/ui/SpriteLibrary.h"

namespace engine {
namespace {

constexpr float Far = 100000; // metres or canvas units: any sane place
constexpr int MaxGridPoints = 1000000;

using KindChoice = std::pair<const char*, SceneObjectKind>;
constexpr KindChoice Kinds[] = {
    {"object", SceneObjectKind::Object}, {"mesh", SceneObjectKind::Mesh},
    {"light", SceneObjectKind::Light},   {"camera", SceneObjectKind::Camera},
    {"canvas", SceneObjectKind::Canvas}, {"panel", SceneObjectKind::Panel},
    {"image", SceneObjectKind::Image},   {"text", SceneObjectKind::Text},
    {"button", SceneObjectKind::Button},
};

// The kind as the file spells it, in quotes, for messages; "?" stands for a value missing from the
// table.
std::string KindName(SceneObjectKind kind) {
    for (const auto& [name, value] : Kinds)
        if (value == kind) return std::string("\"") + name + "\"";
    return "?";
}

bool ReadKind(const DataNode& node, SceneObjectKind& kind) {
    return node.ReadChoice("kind", kind, std::span<const KindChoice>(Kinds));
}

// Reads into a temporary so that field is set only when the key gave a value. Otherwise it keeps
// what it had: empty, or the value from the template.
template <class T>
void ReadOptional(const DataNode& node, const std::string& key, std::optional<T>& field, float low,
                  float high) {
    T value{};
    if (node.Read(key, value, low, high)) field = value;
}

} // namespace

SceneReader::SceneReader(const DataFile& file, const Palette& palette, const SpriteLibrary* sprites)
    : File(file), Colours(palette), Sprites(sprites) {}

SceneDescription SceneReader::Read() {
    SceneDescription scene;
    scene.Source = File.Source();
    // Points at a local, so it is valid only during this call; ReadMesh() uses it to look
    // materials up, and it is reset before returning.
    Scene = &scene;
    DataNode root = File.Root();
    if (root.Has("look")) ReadLook(root.Child("look"), scene);
    ReadMaterials(root.Child("materials"), scene);
    DataNode templates = root.Child("templates");
    for (const std::string& name : templates.Keys())
        Templates[name] = templates.Child(name).Named("template " + name);
    // A file that could not be read at all is not also blamed for lacking its objects.
    if (File.IsReadable()) root.Require("objects", "the list of the scene's objects");
    std::vector<DataNode> objects = root.Items("objects");
    // Sized once before the loop: children receive a pointer to their parent's settings, and
    // growing the vector midway would leave those pointers dangling.
    scene.Objects.resize(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        ReadObject(objects[i], scene.Objects[i], nullptr, "");
    // Has to follow every reading step, since only then is it known which keys nobody asked for.
    File.ReportUnreadKeys();
    Scene = nullptr;
    return scene;
}

// Returns true only when field was set. A name the palette lacks is reported and leaves field
// unchanged, so callers can pass a field that already holds a default or a template's colour.
bool SceneReader::ReadColour(const DataNode& node, const std::string& key, Color& field) const {
    std::string name;
    if (!node.Read(key, name)) return false;
    const Color* colour = Colours.Find(name);
    if (!colour) {
        node.Report(key, "a colour of the palette (assets/scenes/palette.json)");
        return false;
    }
    field = *colour;
    return true;
}

void SceneReader::ReadLook(const DataNode& node, SceneDescription& scene) const {
    SceneLook look;
    auto colour = [&](const char* key, std::optional<Color>& field) {
        Color value;
        if (ReadColour(node, key, value)) field = value;
    };
    colour("ambient", look.Ambient);
    colour("fogColor", look.FogColour);
    colour("skyTop", look.SkyTop);
    colour("skyHorizon", look.SkyHorizon);
    colour("skyBottom", look.SkyBottom);
    bool fog = true;
    if (node.Read("fog", fog)) look.Fog = fog;
    ReadOptional(node, "fogDensity", look.FogDensity, 0, 1);
    // Set even when the look has no keys. An empty look thus makes the builder install default
    // settings, while a missing one leaves the current settings alone.
    scene.Look = look;
}

void SceneReader::ReadMaterials(const DataNode& node, SceneDescription& scene) const {
    for (const std::string& name : node.Keys()) {
        DataNode entry = node.Child(name);
        auto material = std::make_shared<Material>();
        material->Name = name;
        // Require() covers a missing colour and ReadColour() a wrong name, so each mistake gets
        // its own message.
        entry.Require("color", "a colour of the palette");
        ReadColour(entry, "color", material->BaseColor);
        ReadColour(entry, "emission", material->Emission);
        entry.Read("unlit", material->Unlit);
        entry.Read("transparent", material->Transparent);
        entry.Read("textureScale", material->TextureScale, 0.001f, 1000);
        // Stored even if one of its values was bad, so that meshes naming it are not reported as
        // well.
        scene.Materials[name] = material;
    }
}

// Reserves a name for the whole file. emplace() does not overwrite, so the first holder keeps it,
// and a third object of that name is also told about the first.
void SceneReader::Claim(const DataNode& node, const std::string& name, const std::string& path) {
    auto [it, added] = Names.emplace(name, path);
    if (!added)
        node.Report("name", "a name no other object of the file has (\"" + name + "\" is also " + it->second +
                                "); scene code finds objects by their names");
}

// Reads one object in a fixed order: name and path, template, kind, then fields and children. The
// kind must be settled before the fields, because it decides which keys are read. The prefix is
// empty except below a template, where it is the name of the object using it.
void SceneReader::ReadObject(const DataNode& raw, SceneObjectSettings& object,
                             const SceneObjectSettings* parent, const std::string& prefix) {
    std::string where = parent ? parent->Path + "/" : "";
    if (raw.Require("name", "the object's name") && raw.Read("name", object.Name)) {
        object.Name = prefix + object.Name;
        // The path is built from prefixed names: the template child "Lock" of "Level1" under
        // "MenuCanvas" becomes "MenuCanvas/Level1/Level1Lock".
        object.Path = where + object.Name;
    } else {
        // An object without a name is still read, so its other mistakes show up too; it claims no
        // name, and messages use its place in the file.
        object.Path = raw.Path();
    }
    DataNode node = raw.Named(object.Path);
    if (!object.Name.empty()) Claim(node, object.Name, object.Path);

    DataNode base = TemplateOf(node);
    bool kindKnown = ReadKind(base, object.Kind);
    // Complains about a missing kind only if neither the template nor the object gives one.
    if (!kindKnown && !node.Has("kind")) node.Require("kind", "what the object is");
    // ReadKind() stands left of the || so that it runs even when the template already gave a kind;
    // swapped round, the object could no longer override it.
    kindKnown = ReadKind(node, object.Kind) || kindKnown;
    if (kindKnown) CheckParent(node, object, parent);

    // Set before either pass over the fields, so "bold": false in the template or the object still
    // wins.
    if (object.Kind == SceneObjectKind::Button) object.Bold = true; // labels of buttons are bold unless said
    // Both passes use the final kind. If the template says image and the object says button, the
    // template's keys are read as a button's.
    if (base.Exists()) ReadFields(base, object);
    ReadFields(node, object);
    // The builder will create this child, so its name is claimed here. It has to wait for both
    // passes, since the text may come from either.
    if (object.Kind == SceneObjectKind::Button && !object.Label.empty())
        Claim(node, object.Name + "Label", object.Path + "/" + object.Name + "Label");
    ReadChildren(node, base, object, prefix);
}

// Gathers the template's children and the object's own into one list, then reads them with this
// object as parent.
void SceneReader::ReadChildren(const DataNode& node, const DataNode& base, SceneObjectSettings& object,
                               const std::string& prefix) {
    // A template's children come first, named after the object that uses it ("Level1" + "Lock").
    std::vector<std::pair<DataNode, std::string>> children;
    for (const DataNode& child : base.Items("children"))
        children.emplace_back(child, object.Name);
    // Own children take the prefix this object was given, not its name. Inside a template used by
    // "Level1", an "Icon" below "Lock" becomes "Level1Icon", not "Level1LockIcon".
    for (const DataNode& child : node.Items("children"))
        children.emplace_back(child, prefix);
    // Sized before the recursion, for the same reason as the root list: each child is passed on by
    // address.
    object.Children.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i)
        ReadObject(children[i].first, object.Children[i], &object, children[i].second);
}

// Returns an empty node when there is no "use" or the name is unknown; ReadObject() then finds no
// kind, fields or children in it. Only the object's own "use" is followed, not one at the top
// level of the template.
DataNode SceneReader::TemplateOf(const DataNode& node) const {
    std::string use;
    if (!node.Read("use", use)) return {};
    auto it = Templates.find(use);
    if (it != Templates.end()) return it->second;
    node.Report("use", "the name of one of the file's templates");
    return {};
}

// Looks only at the direct parent. UI kinds other than a canvas need a UI parent, so a panel at
// the root is reported; 3D kinds must not have one. A canvas passes under any parent or none.
void SceneReader::CheckParent(const DataNode& node, const SceneObjectSettings& object,
                              const SceneObjectSettings* parent) const {
    bool uiParent = parent && IsUiKind(parent->Kind);
    if (IsUiKind(object.Kind) && object.Kind != SceneObjectKind::Canvas && !uiParent)
        node.Report("kind", "a kind that may sit here: " + KindName(object.Kind) + " sits inside a canvas");
    if (!IsUiKind(object.Kind) && uiParent)
        node.Report("kind", "a kind that may sit here: " + KindName(object.Kind) + " cannot sit inside " +
                                KindName(parent->Kind));
}

// Runs once for the template and once for the object, so a key that is absent must leave its field
// as it is. Keys that do not belong to the kind are not read here and are left for
// ReportUnreadKeys().
void SceneReader::ReadFields(const DataNode& node, SceneObjectSettings& object) const {
    node.Read("tag", object.Tag);
    node.Read("active", object.Active);
    switch (object.Kind) {
    case SceneObjectKind::Object:
        return ReadPlacement(node, object);
    case SceneObjectKind::Mesh:
        ReadPlacement(node, object);
        return ReadMesh(node, object);
    case SceneObjectKind::Light:
        ReadPlacement(node, object);
        return ReadLight(node, object);
    case SceneObjectKind::Camera:
        ReadPlacement(node, object);
        return ReadCamera(node, object);
    case SceneObjectKind::Canvas:
        node.Read("sortOrder", object.SortOrder, -100000, 100000);
        return;
    case SceneObjectKind::Panel:
        return ReadUiPlacement(node, object);
    case SceneObjectKind::Image:
        ReadUiPlacement(node, object);
        return ReadGraphic(node, object);
    case SceneObjectKind::Text:
        ReadUiPlacement(node, object);
        ReadColour(node, "color", object.TextColour);
        return ReadLabel(node, object);
    case SceneObjectKind::Button:
        ReadUiPlacement(node, object);
        ReadGraphic(node, object);
        ReadColour(node, "textColor", object.TextColour);
        node.Read("interactable", object.Interactable);
        return ReadLabel(node, object);
    }
}

void SceneReader::ReadPlacement(const DataNode& node, SceneObjectSettings& object) const {
    node.Read("position", object.Position, -Far, Far);
    node.Read("rotation", object.Rotation, -3600, 3600);
    node.Read("scale", object.Scale, -1000, 1000);
    // The flag records that a point was given, since LookAt alone cannot tell the origin from no
    // target.
    if (node.Read("lookAt", object.LookAt, -Far, Far)) object.HasLookAt = true;
}

void SceneReader::ReadUiPlacement(const DataNode& node, SceneObjectSettings& object) const {
    UiPlacement& ui = object.Ui;
    Vector2 anchor;
    // Shorthand that sets both anchors and the pivot, so [1, 0] ties the element's own corner to
    // that corner of the parent. It must precede the three separate keys, which then refine it. In
    // the object's pass it also replaces a pivot from the template.
    if (node.Read("anchor", anchor, 0, 1)) ui.AnchorMin = ui.AnchorMax = ui.Pivot = anchor;
    node.Read("anchorMin", ui.AnchorMin, 0, 1);
    node.Read("anchorMax", ui.AnchorMax, 0, 1);
    node.Read("pivot", ui.Pivot, -10, 10);
    node.Read("offset", ui.Offset, -Far, Far);
    node.Read("size", ui.Size, -Far, Far);
    node.Read("fill", ui.Fill);
    std::vector<float> slots;
    // The slots are read as floats and cut to whole numbers. They are appended, so an object's
    // slots add to those of its template.
    if (node.Read("clearOfBanners", slots, 0, 63, 8))
        for (float slot : slots)
            ui.KeepClearOf.push_back(static_cast<int>(slot));
    // What must stay clear of a banner must also show whole beside a notch.
    ui.KeepInSafeArea = !ui.KeepClearOf.empty();
    // Read after the derived value so that a written "safeArea" wins, for instance false on an
    // element that keeps clear of banners.
    node.Read("safeArea", ui.KeepInSafeArea);
    float scale = 1;
    // UI scale is a single number for x and y; z stays 1.
    if (node.Read("scale", scale, 0, 100)) object.Scale = {scale, scale, 1};
}

void SceneReader::ReadGraphic(const DataNode& node, SceneObjectSettings& object) const {
    ReadColour(node, "color", object.Colour);
    node.Read("cornerRadius", object.CornerRadius, 0, 10000);
    node.Read("raycastTarget", object.RaycastTarget);
    std::string sprite;
    if (node.Read("sprite", sprite)) {
        // Without a sprite library no name can be found, so any "sprite" key is reported.
        object.Sprite = Sprites ? Sprites->Find(sprite) : nullptr;
        if (!object.Sprite) node.Report("sprite", "the name of a sprite the game makes");
    }
    // Naming a fill method is what makes the image a filled one; "fillAmount" alone stores the
    // amount but leaves Filled false.
    if (node.ReadChoice("fillMethod", object.FillMethod,
                        {{"horizontal", ImageFillMethod::Horizontal},
                         {"vertical", ImageFillMethod::Vertical},
                         {"radial", ImageFillMethod::Radial360}}))
        object.Filled = true;
    node.Read("fillOrigin", object.FillOrigin, 0, 3);
    node.Read("fillAmount", object.FillAmount, 0, 1);
}

void SceneReader::ReadLabel(const DataNode& node, SceneObjectSettings& object) const {
    node.Read("text", object.Label);
    // The flag lets the builder tell a chosen 40 from the default 40: a button's label without it
    // is sized from the button's height.
    if (node.Read("fontSize", object.FontSize, 1, 1000)) object.FontSizeSet = true;
    node.Read("bold", object.Bold);
    using A = TextAlignment;
    node.ReadChoice("align", object.Alignment,
                    {{"upperLeft", A::UpperLeft},
                     {"upperCenter", A::UpperCenter},
                     {"upperRight", A::UpperRight},
                     {"middleLeft", A::MiddleLeft},
                     {"middleCenter", A::MiddleCenter},
                     {"middleRight", A::MiddleRight},
                     {"lowerLeft", A::LowerLeft},
                     {"lowerCenter", A::LowerCenter},
                     {"lowerRight", A::LowerRight}});
}

void SceneReader::ReadMesh(const DataNode& node, SceneObjectSettings& object) const {
    node.Read("castShadows", object.CastShadows);
    node.Read("static", object.Static);
    // Each step runs only if the one before succeeded, so a missing, unreadable or unknown
    // material name is reported once. The lookup needs Scene, and the materials already read.
    if (node.Require("material", "the name of one of the file's materials") &&
        node.Read("material", object.Material) && !Scene->Materials.contains(object.Material))
        node.Report("material", "the name of one of the file's materials");
    node.Require("mesh", "the mesh's shape and size");
    DataNode mesh = node.Child("mesh");
    MeshShape& shape = object.Mesh;
    using S = MeshShape::Kind;
    mesh.Require("shape", "box, cylinder, cone, plane, sphere, grid or recipe");
    mesh.ReadChoice("shape", shape.Shape,
                    {{"box", S::Box},
                     {"cylinder", S::Cylinder},
                     {"cone", S::Cone},
                     {"plane", S::Plane},
                     {"sphere", S::Sphere},
                     {"grid", S::Grid},
                     {"recipe", S::Recipe}});
    mesh.Read("size", shape.Size, 0, Far);
    // Width and depth come after size and overwrite its x and z: size [1, 1, 1] with width 20 and
    // depth 5 gives (20, 1, 5).
    mesh.Read("width", shape.Size.x, 0, Far);
    mesh.Read("depth", shape.Size.z, 0, Far);
    mesh.Read("radius", shape.Radius, 0, Far);
    mesh.Read("height", shape.Height, 0, Far);
    mesh.Read("segments", shape.Segments, 3, 256);
    mesh.Read("columns", shape.Columns, 2, 4096);
    mesh.Read("rows", shape.Rows, 2, 4096);
    mesh.Read("spacing", shape.Spacing, 0.001f, 10000);
    mesh.Read("seed", shape.Seed, 0, 1000000);
    if (shape.Shape == S::Recipe && mesh.Require("recipe", "the name of one of the mesh recipes") &&
        mesh.Read("recipe", shape.Recipe) && !MeshRecipes::Has(shape.Recipe))
        mesh.Report("recipe", "the name of one of the mesh recipes");
    // With each side at most 4096 the product stays within 16,777,216, which fits an int. 1000 x
    // 1000 passes, 1001 x 1000 does not.
    if (shape.Columns * shape.Rows > MaxGridPoints) mesh.Report("rows", "a grid of at most a million points");
    // Checked only when heights are given; leaving them out means a flat grid. With 3 columns and
    // 2 rows exactly 6 are needed, and a list of another length is dropped.
    if (mesh.Read("heights", shape.Heights, -Far, Far, MaxGridPoints) &&
        shape.Heights.size() != static_cast<size_t>(shape.Columns * shape.Rows)) {
        mesh.Report("heights", "columns x rows heights");
        shape.Heights.clear();
    }
}

void SceneReader::ReadLight(const DataNode& node, SceneObjectSettings& object) const {
    // Type and shadows go through temporaries, so the optionals stay empty when the keys are
    // absent and the builder leaves the Light's own defaults.
    LightType type{};
    if (node.ReadChoice("type", type,
                        {{"directional", LightType::Directional},
                         {"point", LightType::Point},
                         {"spot", LightType::Spot}}))
        object.LightKind = type;
    Color colour;
    if (ReadColour(node, "color", colour)) object.LightColour = colour;
    ReadOptional(node, "intensity", object.Intensity, 0, 100);
    LightShadows shadows{};
    if (node.ReadChoice(
            "shadows", shadows,
            {{"none", LightShadows::None}, {"hard", LightShadows::Hard}, {"soft", LightShadows::Soft}}))
        object.Shadows = shadows;
    ReadOptional(node, "range", object.Range, 0, Far);
    ReadOptional(node, "spotAngle", object.SpotAngle, 1, 179);
}

void SceneReader::ReadCamera(const DataNode& node, SceneObjectSettings& object) const {
    ReadOptional(node, "fieldOfView", object.FieldOfView, 1, 179);
    // The lower bound is above 0 because a perspective projection breaks down with a near plane at
    // 0.
    ReadOptional(node, "nearClip", object.NearClip, 0.001f, Far);
    ReadOptional(node, "farClip", object.FarClip, 0.01f, Far);
}

} // namespace engine
