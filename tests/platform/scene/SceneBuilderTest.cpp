/*
 * Turns a JSON menu into live game objects and checks the result. The fixture parses the text,
 * reads it into a description and builds that into its World, giving back a SceneObjects through
 * which the tests look objects up by name. The first test compares the built objects with the
 * values in Menu, the second clicks buttons bound to a controller, and the last expects the
 * process to die on a wrong lookup. All of them build the same Menu, so a change to that text can
 * affect each one.
 */
#include "platform/scene/SceneBuilder.h"
#include "platform/data/DataFile.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRecipes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Palette.h"
#include "platform/scene/SceneReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

const Color Amber{1, 0.7f, 0.2f, 1};

// Tests look objects up by these names, so each must be unique in the file, counting the label
// that a button with text gets: Play also takes the name PlayLabel. Page starts inactive, which
// the first test checks and the second has to undo before it clicks the buttons inside.
const char* const Menu = R"({
  "look": {"ambient": "Amber", "fogDensity": 0.01},
  "materials": {"Paint": {"color": "Amber"}},
  "objects": [
    {"name": "Sun", "kind": "light", "rotation": [50, 0, 0], "intensity": 0.8, "shadows": "hard"},
    {"name": "Stand", "kind": "object", "position": [1, 2, 3], "tag": "Showroom", "children": [
      {"name": "Crate", "kind": "mesh", "position": [0, 1, 0], "material": "Paint",
       "mesh": {"shape": "box", "size": [2, 1, 1]}},
      {"name": "Crate2", "kind": "mesh", "material": "Paint", "castShadows": false, "static": true,
       "mesh": {"shape": "grid", "columns": 3, "rows": 2, "spacing": 4}},
      {"name": "Logs", "kind": "mesh", "material": "Paint", "static": true,
       "mesh": {"shape": "recipe", "recipe": "Logs", "size": [2, 1, 4], "seed": 3}}]},
    {"name": "ShowroomCamera", "kind": "camera", "position": [0, 0, -10], "lookAt": [0, 0, 0], "fieldOfView": 45},
    {"name": "Canvas", "kind": "canvas", "sortOrder": 5, "children": [
      {"name": "Coins", "kind": "panel", "anchor": [1, 1], "offset": [-40, -40], "size": [420, 110], "children": [
        {"name": "CoinsPlate", "kind": "image", "fill": true, "color": "Amber", "cornerRadius": 55},
        {"name": "CoinsText", "kind": "text", "fill": true, "text": "0 coins", "fontSize": 56, "bold": true}]},
      {"name": "Bar", "kind": "image", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
       "size": [0, 40], "fillMethod": "horizontal", "fillAmount": 0.25},
      {"name": "Page", "kind": "panel", "fill": true, "active": false, "scale": 0, "children": [
        {"name": "Play", "kind": "button", "size": [400, 100], "text": "Play", "color": "Amber"},
        {"name": "Hill", "kind": "button", "size": [400, 100], "interactable": false},
        {"name": "Offroad", "kind": "button", "size": [400, 100]},
        {"name": "Answer", "kind": "button", "size": [400, 100]}]}]}
  ]
})";

// The world is declared before ui because members are initialised in declaration order and Install
// needs a constructed world. GoogleTest makes a new fixture for each test, so no object carries
// over.
struct SceneBuilderTest : ::testing::Test {
    World world;
    UiSystem& ui = UiSystem::Install(world);

    // Issues are checked after Read because the reader adds its findings to the same file object.
    // The check is an EXPECT since GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value, so building goes on even when an issue was found.
    SceneObjects Build(const std::string& text) {
        Palette palette;
        palette.Add("Amber", Amber);
        DataFile file = DataFile::Parse(text, "menu.json");
        // No sprite library is passed; Menu names no sprite.
        SceneDescription scene = SceneReader(file, palette, nullptr).Read();
        EXPECT_EQ(file.Issues(), std::vector<std::string>{});
        return SceneBuilder::Build(world, scene);
    }
};

TEST_F(SceneBuilderTest, BuildsTheDescribedTreeWithEachKindsValues) {
    SceneObjects scene = Build(Menu);
    // 3D: placement, shared material, light, camera, look.
    GameObject& crate = scene.Object("Crate");
    EXPECT_EQ(&crate.GetTransform().Parent()->GetGameObject(), &scene.Object("Stand"));
    // Position is in world space: Stand at (1, 2, 3) plus the crate's own (0, 1, 0) gives (1, 3,
    // 3).
    EXPECT_EQ(crate.GetTransform().Position(), (Vector3{1, 3, 3}));
    EXPECT_EQ(scene.Object("Stand").Tag, "Showroom");
    // Both crates name Paint, and they must hold the same material object, not two equal ones.
    EXPECT_EQ(scene.Get<MeshRenderer>("Crate").MaterialData, scene.Get<MeshRenderer>("Crate2").MaterialData);
    EXPECT_EQ(scene.Get<MeshRenderer>("Crate").MaterialData->BaseColor, Amber);
    EXPECT_FALSE(scene.Get<MeshRenderer>("Crate2").CastShadows);
    EXPECT_TRUE(scene.Get<MeshRenderer>("Crate2").Static);
    EXPECT_FALSE(scene.Get<MeshRenderer>("Crate").Static);
    // The grid of 3 columns and 2 rows gives 3 * 2 = 6 vertices.
    EXPECT_EQ(scene.Get<MeshRenderer>("Crate2").MeshData->Vertices.size(), 6u);
    // Making the recipe directly with the same name, size and seed gives the expected count, so
    // the test needs no fixed number when the recipe changes.
    EXPECT_EQ(scene.Get<MeshRenderer>("Logs").MeshData->Vertices.size(),
              MeshRecipes::Make("Logs", {2, 1, 4}, 3)->Vertices.size());
    EXPECT_FLOAT_EQ(scene.Get<Light>("Sun").Intensity, 0.8f);
    EXPECT_EQ(scene.Get<Light>("Sun").Shadows, LightShadows::Hard);
    EXPECT_FLOAT_EQ(scene.Get<Camera>("ShowroomCamera").FieldOfView, 45);
    // From (0, 0, -10) towards the origin the direction is (0, 0, 10), which normalises to (0, 0,
    // 1).
    Vector3 facing = scene.Object("ShowroomCamera").GetTransform().Forward();
    EXPECT_NEAR(facing.z, 1, 1e-5);
    EXPECT_EQ(world.Service<RenderSettings>().Ambient, Amber);
    EXPECT_FLOAT_EQ(world.Service<RenderSettings>().FogDensity, 0.01f);

    // UI: layout, looks, active state, scale.
    EXPECT_EQ(scene.Get<Canvas>("Canvas").SortOrder, 5);
    const RectTransform& coins = scene.Get<RectTransform>("Coins");
    EXPECT_EQ(coins.AnchorMin, (Vector2{1, 1}));
    EXPECT_EQ(coins.Pivot, (Vector2{1, 1})) << "the pivot follows a single anchor";
    EXPECT_EQ(coins.AnchoredPosition(), (Vector2{-40, -40}));
    EXPECT_EQ(coins.SizeDelta, (Vector2{420, 110}));
    EXPECT_EQ(scene.Get<RectTransform>("CoinsPlate").AnchorMax, (Vector2{1, 1})) << "fill stretches";
    EXPECT_EQ(scene.Get<Image>("CoinsPlate").Color, Amber);
    EXPECT_EQ(scene.Get<Text>("CoinsText").GetText(), "0 coins");
    EXPECT_TRUE(scene.Get<Text>("CoinsText").Bold);
    // Giving a fillMethod is what makes Bar a filled image; the JSON sets no type of its own.
    EXPECT_EQ(scene.Get<Image>("Bar").Type, ImageType::Filled);
    EXPECT_FLOAT_EQ(scene.Get<Image>("Bar").FillAmount(), 0.25f);
    EXPECT_EQ(scene.Get<RectTransform>("Bar").AnchorMax, (Vector2{1, 0}));
    EXPECT_FALSE(scene.Object("Page").ActiveSelf());
    // A single scale number applies to x and y only, so 0 leaves z at 1.
    EXPECT_EQ(scene.Object("Page").GetTransform().LocalScale, (Vector3{0, 0, 1}));

    // A button: its face, a bold label child sized to its height, its interactable state.
    EXPECT_EQ(scene.Get<Image>("Play").Color, Amber);
    // The label is a separate object, named after the button with "Label" added and parented to
    // it.
    EXPECT_EQ(&scene.Object("PlayLabel").GetTransform().Parent()->GetGameObject(), &scene.Object("Play"));
    EXPECT_EQ(scene.Get<Text>("PlayLabel").GetText(), "Play");
    // Play gives no fontSize, so the size follows from its height: 45 for a height of 100.
    EXPECT_FLOAT_EQ(scene.Get<Text>("PlayLabel").FontSize, 45);
    EXPECT_TRUE(scene.Get<Text>("PlayLabel").Bold);
    EXPECT_FALSE(scene.Has("HillLabel")) << "a button without text has no label";
    EXPECT_FALSE(scene.Get<Button>("Hill").IsInteractable());
}

// Records the handler calls of a scene's buttons.
class Controller : public Component {
public:
    // Each call is kept as text with its argument, so one comparison checks the order, the number
    // of calls and the values passed.
    std::vector<std::string> Calls;
    void OnPlayButtonClicked() { Calls.push_back("play"); }
    void OnModeButtonClicked(int mode) { Calls.push_back("mode " + std::to_string(mode)); }
    void OnAnswer(const std::string& answer) { Calls.push_back("answer " + answer); }
};

TEST_F(SceneBuilderTest, ButtonTableCallsEachHandlerWithItsArgumentWhileTheControllerLives) {
    SceneObjects scene = Build(Menu);
    // Menu starts Page inactive, and the three buttons clicked below are its children.
    scene.Object("Page").SetActive(true);
    auto& controller = scene.Object("Canvas").AddComponent<Controller>();
    // Rows may bind handlers with no parameter, an int or a string; the third value in a row is
    // what the handler receives on a click.
    scene.BindButtons(controller, {
                                      {"Play", &Controller::OnPlayButtonClicked},
                                      {"Offroad", &Controller::OnModeButtonClicked, 2},
                                      {"Answer", &Controller::OnAnswer, "Yes"},
                                  });
    for (const char* name : {"Play", "Offroad", "Answer"})
        EXPECT_TRUE(scene.Get<Button>(name).Click()) << name;
    EXPECT_EQ(controller.Calls, (std::vector<std::string>{"play", "mode 2", "answer Yes"}));

    // Only the controller component is destroyed, not the Canvas object that carried it, so this
    // button stays alive. The controller reference must not be used after the destroy, which is
    // why the last check looks at the click's result and not at Calls.
    Button& play = scene.Get<Button>("Play");
    world.Destroy(controller);
    world.Tick(1.0f / 60);
    EXPECT_TRUE(play.Click()) << "the click goes on; the gone controller is skipped";
}

using SceneBindingDeathTest = SceneBuilderTest;

TEST_F(SceneBindingDeathTest, AMissingNameOrWrongKindStopsTheBuildNamingTheFileAndTheObject) {
    // In this style GoogleTest starts the test program again for each death check, so the child
    // process builds its own scene before it reaches the failing call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SceneObjects scene = Build(Menu);
    // The expected text is a regular expression searched for in the child's error output, so it
    // needs to match only part of the message.
    EXPECT_DEATH(scene.Object("PlayButton"), "menu.json: has no object named 'PlayButton'");
    EXPECT_DEATH(scene.Get<Button>("CoinsText"), "menu.json: object 'CoinsText' has no engine::Button");
}

} // namespace
