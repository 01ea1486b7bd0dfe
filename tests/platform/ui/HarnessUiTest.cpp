/*
 * Tests the harness calls that game tests use to drive the UI: Press, Tap, TextOf, FillOf and
 * IsInteractable. The fixture adds an open button, a locked button and a fill bar to the game's
 * world, and SetUp then gives them their state. Press finds its button by name and fails the
 * running test with a reason when the button cannot be pressed. Tap takes screen coordinates
 * instead and reports whether something was hit.
 */
#include "GameHarness.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using engine::GameObject;
using testsupport::GameHarness;

namespace {

// The game booted headless, with a small screen of buttons added to its first scene.
struct HarnessUi : ::testing::Test {
    // Members are initialised in the order they are declared, so the game must come before the
    // canvas, and the canvas before the boxes that are parented to it.
    GameHarness game;
    int plays = 0;
    engine::Canvas& canvas = game.World().CreateGameObject("Canvas").AddComponent<engine::Canvas>();
    engine::Button& play = AddButton("PlayButton", {860, 440, 200, 100});
    engine::Button& locked = AddButton("LockedButton", {100, 100, 200, 100});
    engine::Image& bar = AddBar("LoadingFillBar", {560, 60, 800, 40});

    GameObject& AddBox(const std::string& name, engine::Rect place) {
        GameObject& object = game.World().CreateGameObject(name, &canvas.GetTransform());
        auto& rect = object.AddComponent<engine::RectTransform>();
        // With both anchors and the pivot at the lower-left corner, place reads as x, y, width and
        // height measured from the canvas corner.
        rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0, 0};
        rect.SizeDelta = place.Size();
        rect.SetAnchoredPosition(place.Min());
        return object;
    }

    engine::Image& AddBar(const std::string& name, engine::Rect place) {
        auto& image = AddBox(name, place).AddComponent<engine::Image>();
        image.Type = engine::ImageType::Filled;
        return image;
    }

    engine::Button& AddButton(const std::string& name, engine::Rect place) {
        GameObject& object = AddBox(name, place);
        object.AddComponent<engine::Image>();
        // The text sits on a child object, so TextOf with the button's name has to search below
        // the button. The child's own name ends in Label and can be looked up too.
        game.World()
            .CreateGameObject(name + "Label", &object.GetTransform())
            .AddComponent<engine::Text>("PLAY");
        return object.AddComponent<engine::Button>();
    }

    void SetUp() override {
        play.OnClick.AddListener([this] { ++plays; });
        locked.SetInteractable(false);
        bar.SetFillAmount(0.42f);
    }
};

TEST_F(HarnessUi, PressClicksAnActiveInteractableButtonByName) {
    EXPECT_TRUE(game.Press("PlayButton"));
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(game.TextOf("PlayButton"), "PLAY"); // the label below the button
    EXPECT_TRUE(game.IsInteractable("PlayButton"));
    EXPECT_FALSE(game.IsInteractable("LockedButton"));
    EXPECT_FLOAT_EQ(game.FillOf("LoadingFillBar"), 0.42f);
}

TEST_F(HarnessUi, PressFailsTheTestWithTheReasonWhenTheButtonCannotBePressed) {
    // EXPECT_NONFATAL_FAILURE passes when the call raises exactly one non-fatal failure whose
    // message contains the given text, so these strings are tied to the harness's wording.
    EXPECT_NONFATAL_FAILURE(game.Press("NoSuchButton"), "Press(\"NoSuchButton\"): no object has that name");
    EXPECT_NONFATAL_FAILURE(game.Press("LockedButton"), "the button is not interactable");
    EXPECT_NONFATAL_FAILURE(game.Press("LoadingFillBar"), "the object has no Button");
    // This comes after the other Press checks, and the button stays hidden for the rest of the
    // test, which the last check relies on.
    play.GetGameObject().SetActive(false);
    EXPECT_NONFATAL_FAILURE(game.Press("PlayButton"), "the object is inactive");
    EXPECT_EQ(plays, 0);
    EXPECT_NONFATAL_FAILURE(game.TextOf("LoadingFillBar"), "no Text on or below the object");
    EXPECT_EQ(game.TextOf("PlayButtonLabel"), "PLAY") << "labels of hidden panels can still be read";
}

TEST_F(HarnessUi, TapGoesThroughHitTestingOnTheScreen) {
    // The centre of PlayButton: 860 + 200 / 2 = 960 and 440 + 100 / 2 = 490.
    EXPECT_TRUE(game.Tap(960, 490));
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(game.Tap(150, 150)); // the locked button takes the tap and does nothing
    // Outside all three boxes, so nothing takes the tap.
    EXPECT_FALSE(game.Tap(1900, 1000));
    EXPECT_EQ(plays, 1);
}

} // namespace
