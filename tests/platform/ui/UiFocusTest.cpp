/*
 * Walks the keyboard focus over a small menu and checks which button holds it after each key. The
 * focus is kept by the UI system, and a canvas takes part through its FocusScope, which can also
 * name the button to start from. Nothing is focused until the first Move or Press, and that first
 * key just places the focus. After that Move goes to a neighbour and Press clicks the focused
 * button. Clear returns to the unfocused state.
 */
#include "UiFixture.h"

#include "platform/ui/FocusScope.h"

using engine::Button;
using engine::Canvas;
using engine::FocusDirection;
using testsupport::UiFixture;

namespace {

// A menu of three buttons in a row on top and one wide button below, on a 1920x1080 canvas.
struct FocusFixture : UiFixture {
    // The canvas must be declared before the buttons, which are built on it in declaration order.
    // Play and Exit share the centre x of 950, and the tests depend on that when they go up from
    // Exit.
    Canvas& canvas = MakeCanvas("Menu");
    Button& garage = ButtonBox("Garage", canvas, {200, 700, 300, 150});
    Button& play = ButtonBox("Play", canvas, {800, 700, 300, 150});
    Button& settings = ButtonBox("Settings", canvas, {1400, 700, 300, 150});
    Button& exit = ButtonBox("Exit", canvas, {700, 200, 500, 150});

    FocusFixture() { canvas.GetGameObject().AddComponent<engine::FocusScope>(); }

    std::string Focused() {
        Button* button = ui.Focus().Focused(ui);
        return button ? button->GetGameObject().Name : "none";
    }
    // Moves first and reads the focus afterwards, so a move that finds nothing returns the name of
    // the button that kept the focus.
    std::string After(FocusDirection direction) {
        ui.Focus().Move(ui, direction);
        return Focused();
    }
};

using KeyboardFocus = FocusFixture;

TEST_F(KeyboardFocus, ArrowsWalkToTheNearestButtonThatWayAndStopAtTheEdge) {
    EXPECT_EQ(Focused(), "none");
    EXPECT_EQ(After(FocusDirection::Down), "Garage") << "the first move takes the top left";
    EXPECT_EQ(After(FocusDirection::Right), "Play");
    EXPECT_EQ(After(FocusDirection::Right), "Settings");
    EXPECT_EQ(After(FocusDirection::Right), "Settings") << "nothing further right";
    EXPECT_EQ(After(FocusDirection::Down), "Exit");
    // From Exit, Play is 500 units straight up. Garage and Settings are just as far up but also
    // 600 to the side.
    EXPECT_EQ(After(FocusDirection::Up), "Play") << "straight above weighs less than sideways";
    EXPECT_EQ(After(FocusDirection::Left), "Garage");
}

TEST_F(KeyboardFocus, PressClicksTheFocusedButtonOnly) {
    // Press returns false when it places the focus without clicking. No main button is named here,
    // so the focus starts at the top left.
    EXPECT_FALSE(ui.Focus().Press(ui)) << "the first press only shows the focus";
    EXPECT_EQ(Focused(), "Garage");
    ui.Focus().Move(ui, FocusDirection::Right);
    EXPECT_TRUE(ui.Focus().Press(ui));
    EXPECT_EQ(clicks["Play"], 1);
    EXPECT_EQ(clicks["Garage"] + clicks["Settings"] + clicks["Exit"], 0);
}

TEST_F(KeyboardFocus, SkipsWhatATapCouldNotReach) {
    // Box anchors at the lower left, so LocalPosition.x equals the x given to ButtonBox. Writing
    // 800 therefore puts Play back after the slide.
    engine::Transform& t = play.GetTransform();
    // Set by the last case's Hide and read by its Restore. Both lambdas hold it by reference, so
    // Hide has to run first.
    engine::GameObject* overlay = nullptr;
    struct Case {
        const char* Why;
        std::function<void()> Hide, Restore;
    };
    // Each case hides Play one way; Right from Garage then goes on to Settings.
    std::vector<Case> cases = {
        {"not interactable", [&] { play.SetInteractable(false); }, [&] { play.SetInteractable(true); }},
        {"inactive", [&] { play.GetGameObject().SetActive(false); },
         [&] { play.GetGameObject().SetActive(true); }},
        {"scaled to nothing", [&] { t.LocalScale = engine::Vector3::Zero(); },
         [&] { t.LocalScale = engine::Vector3::One(); }},
        {"slid off screen", [&] { t.LocalPosition.x = -4000; }, [&] { t.LocalPosition.x = 800; }},
        {"under an overlay",
         [&] {
             // Created last, so it lies on top of its siblings. It spans x from 700 to 1200 and
             // covers Play, but leaves Garage and Settings free.
             overlay = &ImageBox("Overlay", canvas, {700, 600, 500, 400}).GetGameObject();
         },
         [&] { overlay->SetActive(false); }},
    };
    for (const Case& c : cases) {
        // Forgets the focus left by the previous case, so the first move lands on Garage again.
        // After Restore, going left from Settings must stop at Play, which shows that it can be
        // reached once more.
        ui.Focus().Clear();
        c.Hide();
        EXPECT_EQ(After(FocusDirection::Right), "Garage") << c.Why;
        EXPECT_EQ(After(FocusDirection::Right), "Settings") << c.Why;
        c.Restore();
        EXPECT_EQ(After(FocusDirection::Left), "Play") << c.Why << ", restored";
    }
}

TEST_F(KeyboardFocus, APageThatSlidesInHandsTheFocusToItsMainButton) {
    canvas.GetGameObject().GetComponent<engine::FocusScope>()->FirstSelected = &play;
    Canvas& next = MakeCanvas("NextPage", 1);
    Button& buy = ButtonBox("Buy", next, {800, 400, 300, 150});
    next.GetGameObject().AddComponent<engine::FocusScope>().FirstSelected = &buy;
    // The next page has the higher sort order, yet its main button must not get the focus while it
    // is off screen.
    buy.GetTransform().LocalPosition.x = -4000; // waiting off screen

    EXPECT_EQ(Focused(), "none") << "no focus before a key is used";
    EXPECT_FALSE(ui.Focus().Press(ui));
    EXPECT_EQ(Focused(), "Play") << "the first key goes to the page's main button";
    EXPECT_TRUE(ui.Focus().Press(ui));
    EXPECT_EQ(clicks["Play"], 1);

    play.GetTransform().LocalPosition.x = -4000; // the pages swap
    buy.GetTransform().LocalPosition.x = 800;
    // No key was used since the swap: asking for the focus is enough to move it off a button that
    // can no longer be reached.
    EXPECT_EQ(Focused(), "Buy");
    // The focus is already showing, so this press clicks at once, unlike the first one.
    EXPECT_TRUE(ui.Focus().Press(ui));
    EXPECT_EQ(clicks["Buy"], 1);
    ui.Focus().Clear();
    EXPECT_EQ(Focused(), "none") << "after the pointer takes over";
}

TEST_F(KeyboardFocus, ScreensWithoutAFocusScopeKeepTheirButtonsToThePointer) {
    // The canvas's only scope is switched off, so both keys report false and no button is clicked.
    canvas.GetGameObject().GetComponent<engine::FocusScope>()->SetEnabled(false);
    EXPECT_FALSE(ui.Focus().Move(ui, FocusDirection::Right));
    EXPECT_FALSE(ui.Focus().Press(ui));
    EXPECT_EQ(clicks["Garage"], 0);
}

} // namespace
