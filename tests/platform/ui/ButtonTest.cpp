/*
 * Checks how a button reacts to clicks, to pointer presses and to being closed. The buttons come
 * from the fixture's ButtonBox, which puts an Image on the object, then the Button, then a
 * listener that counts clicks under the button's name. Some tests call Click directly, while the
 * tint test sends pointer events through the UI system, so hit testing takes part there. Every
 * test gets a fresh world and an empty click map.
 */
#include "UiFixture.h"

using engine::Button;
using engine::Canvas;
using engine::Color;
using testsupport::UiFixture;

namespace {

using Buttons = UiFixture;

// Each case builds its own canvas, because the parent-inactive case switches the whole canvas off.
// The case name is also the button's name and the key of its click count, so the names must stay
// unique.
TEST_F(Buttons, ClickRunsTheListenersOnlyWhileActiveEnabledAndInteractable) {
    struct Case {
        const char* Name;
        void (*Spoil)(Button&);
        bool Fires;
    };
    const Case cases[] = {
        {"as built", [](Button&) {}, true},
        {"not interactable", [](Button& b) { b.SetInteractable(false); }, false},
        {"object inactive", [](Button& b) { b.GetGameObject().SetActive(false); }, false},
        {"parent inactive", [](Button& b) { b.GetTransform().Parent()->GetGameObject().SetActive(false); },
         false},
        {"button disabled", [](Button& b) { b.SetEnabled(false); }, false},
        {"interactable again", [](Button& b) { b.SetInteractable(false), b.SetInteractable(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Canvas& canvas = MakeCanvas(std::string("Canvas ") + c.Name);
        Button& button = ButtonBox(c.Name, canvas, {0, 0, 100, 100});
        c.Spoil(button);
        EXPECT_EQ(button.Click(), c.Fires);
        // Indexing the map adds a zero for a name that was not clicked, so the silent cases
        // compare 0 with 0.
        EXPECT_EQ(clicks[c.Name], c.Fires ? 1 : 0);
    }
}

TEST_F(Buttons, ListenersMayChangeTheListWhileAClickRuns) {
    Canvas& canvas = MakeCanvas("Canvas");
    Button& button = ButtonBox("Once", canvas, {0, 0, 100, 100});
    int later = 0;
    // At this point the list holds the fixture's counter and this listener. The first click runs
    // both and leaves just the inner one, which must wait for the second click: later is 0, then
    // 1, while the fixture's count stays at 1.
    button.OnClick.AddListener([&] {
        button.OnClick.RemoveAllListeners();
        button.OnClick.AddListener([&] { ++later; });
    });
    button.Click();
    EXPECT_EQ(clicks["Once"], 1);
    EXPECT_EQ(later, 0);
    button.Click();
    EXPECT_EQ(clicks["Once"], 1);
    EXPECT_EQ(later, 1);
}

TEST_F(Buttons, TheTargetImageIsTintedByTheButtonsState) {
    Canvas& canvas = MakeCanvas("Canvas");
    Button& button = ButtonBox("Buy", canvas, {0, 0, 100, 100});
    auto& image = *button.GetGameObject().GetComponent<engine::Image>();
    image.Color = {1, 0, 0, 1};
    // At rest the tint must leave the image's own red unchanged.
    EXPECT_EQ(image.DrawColor(), (Color{1, 0, 0, 1}));

    ui.PointerDown(CentreOf(button));
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(image.Tint(), button.Colors.Pressed);
    ui.PointerUp(CentreOf(button));
    EXPECT_EQ(image.Tint(), button.Colors.Normal);
    EXPECT_EQ(clicks["Buy"], 1);

    button.SetInteractable(false);
    EXPECT_EQ(image.Tint(), button.Colors.Disabled);
    // The image's own alpha is 1, so the half transparency comes from the disabled tint.
    EXPECT_FLOAT_EQ(image.DrawColor().a, 0.5f);
    ui.PointerDown(CentreOf(button));
    EXPECT_FALSE(button.IsPressed()) << "a disabled button shows no press";
    ui.PointerUp(CentreOf(button));
    EXPECT_EQ(clicks["Buy"], 1);
}

TEST_F(Buttons, TheDisabledMarkShowsExactlyWhileTheButtonIsNotInteractable) {
    Canvas& canvas = MakeCanvas("Canvas");
    Button& level = ButtonBox("Level2", canvas, {0, 0, 100, 100});
    engine::GameObject& padlock = Box("Level2Lock", level, {10, 10, 40, 40});
    level.DisabledMark = &padlock;
    level.SetInteractable(false);
    EXPECT_TRUE(padlock.ActiveSelf());
    level.SetInteractable(true);
    EXPECT_FALSE(padlock.ActiveSelf());
    level.SetInteractable(false);
    // Switching the object off and on must not reset the mark, since the button is still not
    // interactable.
    level.GetGameObject().SetActive(false);
    level.GetGameObject().SetActive(true);
    EXPECT_TRUE(padlock.ActiveSelf()) << "re-enabling keeps the lock of a closed level";
}

} // namespace
