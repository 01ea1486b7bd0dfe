/*
 * Checks how JSON text becomes a scene description and a colour palette, and how mistakes in it
 * are reported. ReadScene runs the whole path for a test: it parses the text, reads the scene
 * against a small palette and sprite library, and hands back the result with the issues found.
 * Issues gather in the DataFile while it is being read, so they are fetched only after the reader
 * has finished. Tests of good input first require an empty issue list, then look into the object
 * tree; tests of bad input look for a part of the message.
 */
#include "platform/scene/SceneReader.h"
#include "platform/data/DataFile.h"
#include "platform/picture/Texture.h"
#include "platform/scene/Palette.h"
#include "platform/ui/SpriteLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Holds its own copy of the issues, because the DataFile they come from is local to ReadScene and
// ends with it.
struct Read {
    SceneDescription Scene;
    std::vector<std::string> Issues;
};

Read ReadScene(const std::string& text) {
    Palette palette;
    // Ink, Amber and Coin are the names that scene texts in these tests can use; "Mauve" and "Gem"
    // below are unknown because they are not added here.
    palette.Add("Ink", {0.1f, 0.1f, 0.1f, 1});
    palette.Add("Amber", {1, 0.7f, 0.2f, 1});
    SpriteLibrary sprites;
    sprites.Add("Coin", Texture::Solid(255, 200, 0));
    DataFile file = DataFile::Parse(text, "menu.json");
    // Read must run before Issues() is copied: what the reader finds wrong is added to the file's
    // own list.
    SceneDescription scene = SceneReader(file, palette, &sprites).Read();
    return {scene, file.Issues()};
}

// A canvas holding the given objects.
std::string InCanvas(const std::string& objects) {
    // The text has to begin with the opening brace of the whole file, as a later test replaces
    // that first character to put templates in front.
    return R"({"objects": [{"name": "Canvas", "kind": "canvas", "children": [)" + objects + "]}]}";
}

TEST(SceneReader, EachMistakeIsOneIssueNamingTheFileAndTheObject) {
    struct Case {
        const char* What;
        std::string Text;
        const char* Says;
    };
    // Both pages hold a "Title" under different parents. Names are unique across the whole file,
    // not just among siblings, and the later object is the one reported, with the path of the
    // first.
    const std::string page1 =
        R"({"name": "Page1", "kind": "panel", "children": [{"name": "Title", "kind": "text"}]})";
    const std::string page2 =
        R"({"name": "Page2", "kind": "panel", "children": [{"name": "Title", "kind": "text"}]})";
    // Some cases rest on rules not plain from their text. A button named "Play" takes the name
    // "PlayLabel" for its own label, so a sibling may not use it. An object without a name is
    // located by its index, as in children[0]. A setting that is valid for one kind, such as
    // sprite, is reported as unknown on another.
    for (const Case& c : {
             Case{"wrong type", InCanvas(R"({"name": "Title", "kind": "text", "fontSize": "big"})"),
                  "menu.json: Canvas/Title.fontSize should be a number from 1 to 1000 (found \"big\")"},
             Case{"unknown palette colour",
                  InCanvas(R"({"name": "Plate", "kind": "image", "color": "Mauve"})"),
                  "menu.json: Canvas/Plate.color should be a colour of the palette"},
             Case{"duplicate name", InCanvas(page1 + "," + page2),
                  "menu.json: Canvas/Page2/Title.name should be a name no other object of the file has "
                  "(\"Title\" "
                  "is also Canvas/Page1/Title)"},
             Case{"a button's label taken", InCanvas(R"({"name": "Play", "kind": "button", "text": "Play"},
                                                        {"name": "PlayLabel", "kind": "text"})"),
                  "menu.json: Canvas/PlayLabel.name should be a name no other object"},
             Case{"missing name", InCanvas(R"({"kind": "text"})"),
                  "menu.json: Canvas.children[0].name is missing"},
             Case{"missing kind", InCanvas(R"({"name": "Title"})"),
                  "menu.json: Canvas/Title.kind is missing"},
             Case{"unknown kind", InCanvas(R"({"name": "Title", "kind": "label"})"),
                  "menu.json: Canvas/Title.kind should be one of \"object\""},
             Case{"text outside a canvas", R"({"objects": [{"name": "Title", "kind": "text"}]})",
                  "menu.json: Title.kind should be a kind that may sit here: \"text\" sits inside a canvas"},
             Case{"3D object inside a canvas", InCanvas(R"({"name": "Box", "kind": "object"})"),
                  "menu.json: Canvas/Box.kind should be a kind that may sit here: \"object\" cannot sit "
                  "inside \"canvas\""},
             Case{"misspelt setting", InCanvas(R"({"name": "Title", "kind": "text", "fontSise": 40})"),
                  "menu.json: Canvas/Title.fontSise is not a setting the game knows"},
             Case{"setting of another kind",
                  InCanvas(R"({"name": "Title", "kind": "text", "sprite": "Coin"})"),
                  "menu.json: Canvas/Title.sprite is not a setting the game knows"},
             Case{"unknown template", InCanvas(R"({"name": "Play", "use": "Round", "kind": "button"})"),
                  "menu.json: Canvas/Play.use should be the name of one of the file's templates (found "
                  "\"Round\")"},
             Case{"unknown sprite", InCanvas(R"({"name": "Icon", "kind": "image", "sprite": "Gem"})"),
                  "menu.json: Canvas/Icon.sprite should be the name of a sprite the game makes"},
             Case{"unknown material", R"({"objects": [{"name": "Box", "kind": "mesh", "material": "Gold",
                                          "mesh": {"shape": "box"}}]})",
                  "menu.json: Box.material should be the name of one of the file's materials"},
             Case{"unknown mesh recipe", R"({"materials": {"Paint": {"color": "Amber"}}, "objects": [
                                          {"name": "Prop", "kind": "mesh", "material": "Paint",
                                           "mesh": {"shape": "recipe", "recipe": "Spaceship"}}]})",
                  "menu.json: Prop.mesh.recipe should be the name of one of the mesh recipes"},
             Case{"out of range", InCanvas(R"({"name": "Icon", "kind": "image", "anchor": [0.5, 2]})"),
                  "menu.json: Canvas/Icon.anchor should be two numbers from 0 to 1 (found [0.5,2])"},
             Case{"not JSON", "{\"objects\": [", "menu.json: the file is not a JSON object"},
         }) {
        // Names the case in each failure message below, since all of them share the same checks.
        SCOPED_TRACE(c.What);
        Read read = ReadScene(c.Text);
        // One mistake must not set off further issues. The check is an ASSERT because the next
        // line indexes the list; when it fails it prints the first and last issue and ends the
        // test, so later cases do not run.
        ASSERT_EQ(read.Issues.size(), 1u)
            << (read.Issues.empty() ? "" : read.Issues[0] + "\n" + read.Issues.back());
        // Says may be only a part of the message, so a case can leave out its tail, such as the
        // full list of kinds.
        EXPECT_NE(read.Issues[0].find(c.Says), std::string::npos) << read.Issues[0];
    }
}

TEST(SceneReader, TemplatesGiveDefaultsThatTheObjectOverrides) {
    Read read = ReadScene(R"({
        "templates": {"Round": {"kind": "button", "color": "Amber", "cornerRadius": 24, "fontSize": 30}},
        "objects": [{"name": "Canvas", "kind": "canvas", "children": [
            {"name": "Play", "use": "Round", "text": "Play", "fontSize": 50},
            {"name": "Shop", "use": "Round", "color": "Ink"}]}]})");
    // Compared with an empty list rather than by size, so that a failure prints the issues
    // themselves.
    ASSERT_EQ(read.Issues, std::vector<std::string>{});
    const std::vector<SceneObjectSettings>& buttons = read.Scene.Objects[0].Children;
    EXPECT_EQ(buttons[0].Kind, SceneObjectKind::Button);
    EXPECT_EQ(buttons[0].Colour, (Color{1, 0.7f, 0.2f, 1}));
    // The object's own 50 wins over the template's 30, while its colour comes from the template.
    // Shop is the reverse: it replaces the colour and keeps 24 and 30.
    EXPECT_EQ(buttons[0].FontSize, 50);
    EXPECT_EQ(buttons[1].Colour, (Color{0.1f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(buttons[1].CornerRadius, 24);
    EXPECT_EQ(buttons[1].FontSize, 30);
}

TEST(SceneReader, ATemplatesChildrenAreNamedAfterEachObjectThatUsesIt) {
    Read read = ReadScene(R"({
        "templates": {"Level": {"kind": "button", "size": [200, 200], "children": [
            {"name": "Lock", "kind": "image", "color": "Ink", "children": [{"name": "Shine", "kind": "image"}]}]}},
        "objects": [{"name": "Canvas", "kind": "canvas", "children": [
            {"name": "Level1", "use": "Level", "text": "1"},
            {"name": "Level2", "use": "Level", "children": [{"name": "Stars", "kind": "text"}]}]}]})");
    ASSERT_EQ(read.Issues, std::vector<std::string>{});
    const std::vector<SceneObjectSettings>& levels = read.Scene.Objects[0].Children;
    ASSERT_EQ(levels[0].Children.size(), 1u);
    EXPECT_EQ(levels[0].Children[0].Name, "Level1Lock");
    EXPECT_EQ(levels[0].Children[0].Path, "Canvas/Level1/Level1Lock");
    // The prefix is the name of the object using the template, not of the direct parent: "Shine"
    // inside "Lock" becomes "Level1Shine", not "Level1LockShine". Without a prefix, two users of
    // one template would break the rule of unique names.
    EXPECT_EQ(levels[0].Children[0].Children[0].Name, "Level1Shine");
    ASSERT_EQ(levels[1].Children.size(), 2u);
    // The template's children come first and the object's own are added after them.
    EXPECT_EQ(levels[1].Children[0].Name, "Level2Lock");
    EXPECT_EQ(levels[1].Children[1].Name, "Stars") << "the object's own children keep their names";

    // Replacing the first character swaps the opening brace for one followed by the templates,
    // which keeps the text a single JSON object. Level1 then makes a child "Level1Lock", a name
    // its sibling already has, and the issue falls on the made child.
    Read clash = ReadScene(InCanvas(R"({"name": "Level1Lock", "kind": "image"},
        {"name": "Level1", "use": "Level"})")
                               .replace(0, 1, R"({"templates": {"Level": {"kind": "button",
        "children": [{"name": "Lock", "kind": "image"}]}},)"));
    ASSERT_EQ(clash.Issues.size(), 1u);
    EXPECT_NE(clash.Issues[0].find("Canvas/Level1/Level1Lock.name should be a name no other object"),
              std::string::npos)
        << clash.Issues[0];
}

TEST(Palette, ReadsHexAndNumbersAndReportsTheRest) {
    DataFile file = DataFile::Parse(R"({"Ink": "#262B33", "Veil": "#00000080", "Sun": [1, 0.9, 0.5],
                                        "Bad": "#12345", "Worse": [2, 0, 0], "Short": [1, 1]})",
                                    "palette.json");
    Palette palette = Palette::Read(file);
    ASSERT_NE(palette.Find("Ink"), nullptr);
    // The second pair of hex digits is green: 2B is 2 * 16 + 11 = 43. An eighth-digit form adds
    // alpha, where 80 is 128.
    EXPECT_NEAR(palette.Find("Ink")->g, 43.0f / 255, 1e-6);
    EXPECT_NEAR(palette.Find("Veil")->a, 128.0f / 255, 1e-6);
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(*palette.Find("Sun"), (Color{1, 0.9f, 0.5f, 1}));
    // Names come sorted, not in file order, where Veil stands before Sun. Entries that failed to
    // read are left out.
    EXPECT_EQ(palette.Names(), (std::vector<std::string>{"Ink", "Sun", "Veil"}));
    // One issue for each bad entry: five hex digits, a number above 1, and two numbers where three
    // are needed. The good entries are still read.
    ASSERT_EQ(file.Issues().size(), 3u);
    EXPECT_NE(file.Issues()[0].find("palette.json: Bad should be a colour"), std::string::npos)
        << file.Issues()[0];
}

} // namespace
