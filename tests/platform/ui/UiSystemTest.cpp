/*
 * Covers the path from a pointer event to a click, and the draw list that is built from the same
 * canvases. A press goes to the topmost graphic under the point, ordered by canvas sort order and
 * then by sibling order, and from there up to the control that owns it. The control remembers the
 * press until the release, wherever that happens. Movement is gathered between world ticks and
 * read as an axis during a tick. The draw list holds the visible graphics from back to front.
 */
#include "UiFixture.h"

#include "platform/ui/PointerEvents.h"

#include <vector>

using engine::Button;
using engine::Canvas;
using engine::Image;
using engine::PointerEvents;
using engine::Vector2;
using testsupport::UiFixture;

namespace {

using HitTesting = UiFixture;

TEST_F(HitTesting, TheTopmostOfOverlappingButtonsTakesTheTap) {
    Canvas& canvas = MakeCanvas("Canvas");
    ButtonBox("Under", canvas, {100, 100, 300, 300});
    Button& over = ButtonBox("Over", canvas, {200, 200, 300, 300}); // a later sibling lies on top

    // Both buttons contain (250, 250), while (150, 150) lies in Under alone.
    EXPECT_TRUE(ui.Tap({250, 250}));
    EXPECT_EQ(clicks["Over"], 1);
    EXPECT_EQ(clicks["Under"], 0);
    ui.Tap({150, 150});
    EXPECT_EQ(clicks["Under"], 1);

    // A button that is not interactable still covers the one below it.
    over.SetInteractable(false);
    ui.Tap({250, 250});
    EXPECT_EQ(clicks["Under"], 1);
    EXPECT_EQ(clicks["Over"], 1);
    EXPECT_FALSE(ui.Tap({1000, 1000}));
}

TEST_F(HitTesting, SortOrderPutsACanvasOnTopWhateverItsCreationOrder) {
    Canvas& popup = MakeCanvas("Popup", 10);
    Canvas& hud = MakeCanvas("Hud", 0);
    ButtonBox("Close", popup, {0, 0, 400, 400});
    ButtonBox("Pedal", hud, {0, 0, 400, 400});
    ui.Tap({100, 100});
    EXPECT_EQ(clicks["Close"], 1);
    EXPECT_EQ(clicks["Pedal"], 0);

    // The new order must count at the next tap without any further call. ActiveCanvases then lists
    // the popup first, because the list runs from back to front.
    popup.SortOrder = -1;
    ui.Tap({100, 100});
    EXPECT_EQ(clicks["Pedal"], 1);
    EXPECT_EQ(ui.ActiveCanvases(), (std::vector<Canvas*>{&popup, &hud}));
}

TEST_F(HitTesting, TapsPassThroughWhatIsNotARaycastTargetInactiveDisabledOrScaledAway) {
    Canvas& canvas = MakeCanvas("Canvas");
    ButtonBox("Button", canvas, {0, 0, 500, 500});
    // This image and the ones after it are created later than the button and lie over it, so each
    // would take the tap if its own reason for being skipped failed.
    Image& decoration = ImageBox("Glow", canvas, {0, 0, 500, 500});
    decoration.RaycastTarget = false;
    ImageBox("Hidden", canvas, {0, 0, 500, 500}).GetGameObject().SetActive(false);
    ImageBox("Off", canvas, {0, 0, 500, 500}).SetEnabled(false);
    ImageBox("Overlay", canvas, {0, 0, 500, 500}).GetTransform().LocalScale = {0, 0, 0};
    // Without a RectTransform the label fills the canvas and so covers the button. Text lets taps
    // through unless RaycastTarget is set, as the last step does.
    auto& label = world.CreateGameObject("Label", &canvas.GetTransform()).AddComponent<engine::Text>("PLAY");

    EXPECT_EQ(ui.Raycast({100, 100}), world.Find("Button")->GetComponent<Image>());
    ui.Tap({100, 100});
    EXPECT_EQ(clicks["Button"], 1);

    label.RaycastTarget = true; // a label set to catch taps blocks the button under it
    ui.Tap({100, 100});
    EXPECT_EQ(clicks["Button"], 1);
}

TEST_F(HitTesting, ATapOnAChildGraphicClicksTheButtonAboveIt) {
    Canvas& canvas = MakeCanvas("Canvas");
    Button& button = ButtonBox("Play", canvas, {100, 100, 400, 200});
    // The icon covers 110 to 160 on both axes, so the tap at (120, 120) hits it first and has to
    // climb to its parent to find the button.
    ImageBox("Icon", button, {10, 10, 50, 50});
    ui.Tap({120, 120});
    EXPECT_EQ(clicks["Play"], 1);
}

TEST_F(HitTesting, AClickNeedsTheReleaseOverTheButtonThatTookThePress) {
    Canvas& canvas = MakeCanvas("Canvas");
    Button& a = ButtonBox("A", canvas, {0, 0, 100, 100});
    Button& b = ButtonBox("B", canvas, {200, 0, 100, 100});

    ui.PointerDown(CentreOf(a));
    ui.PointerMove(CentreOf(b));
    ui.PointerUp(CentreOf(b));
    // Neither button counts: A was pressed but not released on, and B was released on but not
    // pressed.
    EXPECT_EQ(clicks["A"] + clicks["B"], 0);

    ui.PointerDown(CentreOf(a));
    ui.PointerMove(CentreOf(b));
    // Leaving the button does not cancel the press for good; what counts is where the pointer is
    // at the release.
    ui.PointerMove(CentreOf(a)); // slid off and back on
    ui.PointerUp(CentreOf(a));
    EXPECT_EQ(clicks["A"], 1);

    ui.PointerDown(CentreOf(a));
    a.GetGameObject().SetActive(false); // gone before the release
    ui.PointerUp(CentreOf(a));
    EXPECT_EQ(clicks["A"], 1);
}

TEST_F(HitTesting, PointerDownAndUpReachAHoldControlAndTheUpComesWhereverItIsReleased) {
    Canvas& canvas = MakeCanvas("Canvas");
    // The Image supplies the area that can be hit, and PointerEvents on the same object receives
    // the events.
    auto& pedal =
        ImageBox("Accelerator", canvas, {1600, 100, 200, 300}).GetGameObject().AddComponent<PointerEvents>();
    std::vector<std::string> journal;
    pedal.OnPointerDown.AddListener([&] { journal.push_back("down"); });
    pedal.OnPointerUp.AddListener([&] { journal.push_back("up"); });

    ui.PointerDown({1700, 200});
    EXPECT_TRUE(pedal.IsPressed());
    EXPECT_TRUE(ui.Pointer().IsHeld());
    EXPECT_EQ(ui.Pointer().Position(), (Vector2{1700, 200}));
    ui.PointerMove({900, 500});
    ui.PointerUp({900, 500}); // the finger slid off the pedal
    EXPECT_FALSE(pedal.IsPressed());
    EXPECT_FALSE(ui.Pointer().IsHeld());
    // A release far from the pedal still reaches it. Otherwise a held control would stay pressed
    // after the finger slid off.
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "up"}));

    ui.Tap({10, 10}); // nothing there
    EXPECT_EQ(journal.size(), 2u);
}

// Reads the "Mouse X" axis every frame, as the garage camera does.
class AxisReader : public engine::Component {
public:
    std::vector<float> Seen;

protected:
    // Runs inside the tick, so each entry holds the movement gathered since the tick before it.
    void Update() override { Seen.push_back(engine::UiSystem::Current().Pointer().AxisMouseX()); }
};

TEST_F(HitTesting, MouseXIsTheHorizontalMovementOfEachFrame) {
    auto& reader = world.CreateGameObject("Camera").AddComponent<AxisReader>();
    // Produces Seen[0], which is why the checks below begin at index 1.
    world.Tick(0.02f); // the reader starts

    ui.PointerDown({500, 500}); // landing somewhere is no movement
    world.Tick(0.02f);
    ui.PointerMove({510, 500});
    // Two moves before one tick add up: 10 + 20 = 30 pixels. The vertical part does not count.
    ui.PointerMove({530, 520});
    world.Tick(0.02f);
    // No move came before this tick, so the axis must drop back to 0 and not repeat the last
    // value.
    world.Tick(0.02f);
    // From 530 back to 515 is -15 pixels, which reads as -1.5.
    ui.PointerMove({515, 400});
    world.Tick(0.02f);

    ASSERT_EQ(reader.Seen.size(), 5u);
    EXPECT_FLOAT_EQ(reader.Seen[1], 0.0f);
    EXPECT_FLOAT_EQ(reader.Seen[2], 3.0f); // 30 pixels at 0.1 a pixel
    EXPECT_FLOAT_EQ(reader.Seen[3], 0.0f);
    EXPECT_FLOAT_EQ(reader.Seen[4], -1.5f);
    EXPECT_TRUE(ui.Pointer().IsHeld());
}

using DrawList = UiFixture;

TEST_F(DrawList, ListsVisibleGraphicsBackToFrontWithPixelRectsAndScales) {
    ui.SetScreenSize(1280, 720);
    // Created before the back canvas on purpose: the sort order, not the creation order, must put
    // its badge last.
    Canvas& top = MakeCanvas("Top", 5);
    Canvas& back = MakeCanvas("Back", 0);
    ImageBox("Background", back, {0, 0, 1920, 1080});
    Image& panel = ImageBox("Panel", back, {300, 150, 600, 300});
    panel.CornerRadius = 24;
    // The text shares the panel's object, so the name Panel appears twice in the list, with the
    // image before the text drawn over it.
    auto& title = panel.GetGameObject().AddComponent<engine::Text>("GARAGE");
    ImageBox("Invisible", back, {0, 0, 10, 10}).Color.a = 0;
    ImageBox("Closed", back, {0, 0, 10, 10}).GetGameObject().SetActive(false);
    ImageBox("Badge", top, {0, 0, 90, 90});
    // Its sort order is the highest, so its image would come last if a disabled canvas were still
    // listed.
    Canvas& off = MakeCanvas("Off", 9);
    ImageBox("Unseen", off, {0, 0, 90, 90});
    off.SetEnabled(false);

    std::vector<engine::UiDrawItem> items = ui.DrawList();
    std::vector<std::string> order;
    for (const auto& item : items)
        order.push_back(item.Source->GetGameObject().Name);
    EXPECT_EQ(order, (std::vector<std::string>{"Background", "Panel", "Panel", "Badge"}));

    const engine::UiDrawItem& panelItem = items[1];
    ASSERT_EQ(panelItem.AsImage, &panel);
    // Canvas units times 2/3: x 300 gives 200, y 150 gives 100, and 600x300 gives 400x200.
    EXPECT_NEAR(panelItem.ScreenRect.X, 200, 1e-3f);
    EXPECT_NEAR(panelItem.ScreenRect.Y, 100, 1e-3f);
    EXPECT_NEAR(panelItem.ScreenRect.Width, 400, 1e-3f);
    EXPECT_NEAR(panelItem.ScreenRect.Height, 200, 1e-3f);
    EXPECT_FLOAT_EQ(panelItem.PixelScale.y, 2.0f / 3.0f);
    ASSERT_EQ(items[2].AsText, &title);
    EXPECT_EQ(items[2].AsText->GetText(), "GARAGE");
    EXPECT_EQ(items[3].CanvasSortOrder, 5);
}

} // namespace
