/*
 * Checks how an element gets its rectangle: from anchors, pivot, offset and size inside its
 * parent, through the canvas scale, to pixels on the screen. The layout tests build elements with
 * the fixture's helpers, change a transform, a canvas or the UI system's screen size and keep-out
 * areas, then read the rectangle straight back; the world is ticked only where a tween does the
 * moving. The two fill tests need no canvas and make a world of their own. Expected rectangles are
 * a lower-left corner and a size, with y growing upwards.
 */
#include "UiFixture.h"

#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiLayout.h"

#include <cmath>
#include <vector>

using engine::Canvas;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using testsupport::UiFixture;

namespace {

// Compares within a tolerance because the rectangles come out of float sums and products, which
// need not land exactly on the written numbers.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Width, expected.Width, tolerance);
    EXPECT_NEAR(actual.Height, expected.Height, tolerance);
}

using RectLayout = UiFixture;

TEST_F(RectLayout, AnchorsPivotPositionAndSizePlaceTheElementInItsParent) {
    struct Case {
        const char* Name;
        Vector2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
        Rect Expected; // canvas units on a 1920x1080 canvas
    };
    // The size is the parent's size times the anchor span, plus SizeDelta; the pivot, a fraction
    // of that size, lands on the anchor point plus Position. "stretch with margins" is 1920 - 100
    // = 1820 wide with its left edge at 960 - 0.5 * 1820 = 50, and "upper-right corner" starts at
    // 1920 - 20 - 200 = 1700.
    const Case cases[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -50}, {50, 25, 1820, 1030}},
        {"stretch slid off to the left",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-4000, 0},
         {0, 0},
         {-4000, 0, 1920, 1080}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {20, 30, 200, 100}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {1700, 950, 200, 100}},
        {"centre pivot at centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, -50},
         {300, 200},
         {910, 390, 300, 200}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 120}, {0, 10, 1920, 120}},
        {"pivot at the top of a corner box",
         {0, 0},
         {0, 0},
         {0.5f, 1},
         {100, 100},
         {50, 40},
         {75, 60, 50, 40}},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& rect = world.CreateGameObject(c.Name, &canvas.GetTransform()).AddComponent<RectTransform>();
        rect.AnchorMin = c.AnchorMin;
        rect.AnchorMax = c.AnchorMax;
        rect.Pivot = c.Pivot;
        rect.SizeDelta = c.SizeDelta;
        rect.SetAnchoredPosition(c.Position);
        ExpectRect(rect.GetCanvasRect(), c.Expected);
        ExpectRect(rect.GetWorldRect(), c.Expected); // one canvas unit is one pixel at 1920x1080
        EXPECT_EQ(rect.GetCanvas(), &canvas);
    }
}

TEST_F(RectLayout, ChildrenLayOutInsideTheirParentAndScaleAboutItsPivot) {
    Canvas& canvas = MakeCanvas("Canvas");
    engine::GameObject& panel = Box("Panel", canvas, {100, 100, 400, 200});
    auto& inner = Box("Inner", *panel.GetComponent<RectTransform>(), {10, 20, 100, 50});
    // The inner box is placed from the panel's lower-left corner: 100 + 10 = 110 across and 100 +
    // 20 = 120 up.
    ExpectRect(inner.GetComponent<RectTransform>()->GetCanvasRect(), {110, 120, 100, 50});

    // A plain object without a RectTransform fills its parent.
    auto& plain = world.CreateGameObject("Plain", &panel.GetTransform()).AddComponent<engine::Image>();
    ExpectRect(plain.GetWorldRect(), {100, 100, 400, 200});

    panel.GetTransform().LocalScale = {0.5f, 0.5f, 1}; // about its pivot, the lower-left corner
    // The child's offset shrinks along with its size: 100 + 10 * 0.5 = 105, 100 + 20 * 0.5 = 110,
    // and 100x50 becomes 50x25.
    ExpectRect(inner.GetComponent<RectTransform>()->GetCanvasRect(), {105, 110, 50, 25});
    panel.GetTransform().LocalScale = {0, 0, 0}; // an overlay hidden by scale
    EXPECT_TRUE(plain.GetWorldRect().IsEmpty());
}

TEST_F(RectLayout, AnchoredPositionIsTheTransformsLocalPositionSoTransformTweensMoveTheElement) {
    engine::TweenSystem::Install(world);
    Canvas& canvas = MakeCanvas("Canvas");
    auto& page = world.CreateGameObject("Page", &canvas.GetTransform()).AddComponent<RectTransform>();
    page.Stretch();
    // Written past SetAnchoredPosition on purpose: the anchored position must be read from the
    // transform itself, or tweens that know nothing of RectTransform would not move the element.
    page.GetTransform().LocalPosition.x = -4000;
    EXPECT_EQ(page.AnchoredPosition(), (Vector2{-4000, 0}));

    engine::Tween::MoveLocalX(page.GetTransform(), 0, 1.0f);
    // Sixty steps of a sixtieth add up to the tween's one second, by when the page has slid the
    // whole 4000 units and covers the canvas again.
    for (int i = 0; i < 60; ++i)
        world.Tick(1.0f / 60.0f);
    ExpectRect(page.GetWorldRect(), {0, 0, 1920, 1080});
}

TEST_F(RectLayout, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int Width, Height;
        float Match;
        float Scale;
    };
    // The scale mixes the width ratio and the height ratio by Match. At 2560x1080 these are 2560 /
    // 1920 = 4/3 and 1080 / 1080 = 1; halfway between their logarithms is sqrt(4/3 * 1), about
    // 1.155, not the plain average 1.167. Where both ratios agree, as at 1280x720, Match makes no
    // difference.
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.0f},
        {1280, 720, 0.5f, 2.0f / 3.0f},
        {3840, 2160, 0.5f, 2.0f},
        {2560, 1080, 0.5f, std::sqrt(4.0f / 3.0f)}, // wider than 16:9: halfway, on a log scale
        {2560, 1080, 0.0f, 4.0f / 3.0f},            // matching width
        {2560, 1080, 1.0f, 1.0f},                   // matching height
    };
    Canvas& canvas = MakeCanvas("Canvas");
    auto& corner = *Box("Corner", canvas, {0, 0, 200, 100}).GetComponent<RectTransform>();
    // Turns the lower-left box into one hung from the upper-right corner, so that a wrong canvas
    // size would show as a wrong distance from the screen's edge.
    corner.AnchorMin = corner.AnchorMax = corner.Pivot = {1, 1};
    corner.SetAnchoredPosition({-20, -30});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " match " +
                     std::to_string(c.Match));
        canvas.MatchWidthOrHeight = c.Match;
        canvas.SetScreenSize(c.Width, c.Height);
        EXPECT_NEAR(canvas.ScaleFactor(), c.Scale, 1e-4f);
        // The canvas measures the screen in its own units, so scale times canvas size gives the
        // screen back: 1280 pixels at 2/3 are 1920 units.
        EXPECT_NEAR(canvas.CanvasSize().x, static_cast<float>(c.Width) / c.Scale, 0.01f);
        EXPECT_NEAR(canvas.CanvasSize().y, static_cast<float>(c.Height) / c.Scale, 0.01f);
        // A corner-anchored element keeps its corner and its offset, in scaled pixels.
        Rect onScreen = corner.GetWorldRect();
        EXPECT_NEAR(onScreen.Max().x, static_cast<float>(c.Width) - 20 * c.Scale, 0.01f);
        EXPECT_NEAR(onScreen.Max().y, static_cast<float>(c.Height) - 30 * c.Scale, 0.01f);
        EXPECT_NEAR(onScreen.Width, 200 * c.Scale, 0.01f);
    }
}

TEST_F(RectLayout, TheUiSystemHandsItsScreenSizeToEveryCanvasOldAndNew) {
    Canvas& before = MakeCanvas("Before");
    // Set between the two canvases, so one has to be told of the change and the other has to pick
    // up the size although it is made later.
    ui.SetScreenSize(1280, 720);
    Canvas& after = MakeCanvas("After");
    EXPECT_NEAR(before.ScaleFactor(), 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(after.ScaleFactor(), 2.0f / 3.0f, 1e-5f);
    auto& button = ButtonBox("Play", after, {960, 540, 300, 150});
    // Each canvas number times 2/3: 960 becomes 640, 540 becomes 360, and 300x150 becomes 200x100.
    ExpectRect(button.GetGameObject().GetComponent<RectTransform>()->GetWorldRect(), {640, 360, 200, 100});

    ui.SetScreenSize(0, -5); // a minimised window: a 1x1 screen, never a division by zero
    EXPECT_GT(after.ScaleFactor(), 0.0f);
    EXPECT_TRUE(std::isfinite(after.CanvasSize().x));
}

TEST(ImageFill, FillAmountIsKeptWithinZeroAndOne) {
    engine::World world;
    auto& image = world.CreateGameObject("Bar").AddComponent<engine::Image>();
    struct Case {
        float Set, Read;
    };
    // NaN needs a case of its own: comparisons with it are false, so a plain clamp can let it
    // through. Here it must read as 0.
    const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.42f, 0.42f}, {1, 1}, {1.7f, 1}, {std::nanf(""), 0}};
    for (const Case& c : cases) {
        image.SetFillAmount(c.Set);
        EXPECT_EQ(image.FillAmount(), c.Read) << "set " << c.Set;
    }
}

TEST(ImageFill, ALoadingBarSteppedByTwoHundredthsFillsOnTheFiftyFirstStep) {
    engine::World world;
    auto& bar = world.CreateGameObject("Bar").AddComponent<engine::Image>();
    bar.SetFillAmount(0);
    int steps = 0;
    // Ends only because the amount is held at exactly 1 once a step passes it.
    while (bar.FillAmount() < 1) {
        bar.SetFillAmount(bar.FillAmount() + 0.02f);
        ++steps;
    }
    // 0.02f is not exactly a fiftieth, and the rounded sum is still below 1 after fifty steps. The
    // fifty-first would overshoot to about 1.02 and is cut to 1, which is why the next check can
    // ask for exact equality.
    EXPECT_EQ(steps, 51);
    EXPECT_EQ(bar.FillAmount(), 1.0f);
}

} // namespace

TEST_F(RectLayout, AnElementKeepsOutOfTheKeepOutAreasItNamesAndShrinksOnlyWhenItMust) {
    // A 640x100 strip at the top centre and a 600x500 rectangle at the lower left.
    ui.SetKeepOut(0, {{0.5f, 1}, {640, 100}});
    // The first argument is the number by which an element's KeepClearOf names the area.
    ui.SetKeepOut(1, {{0, 0}, {600, 500}});
    struct Case {
        const char* Name;
        std::vector<int> KeepClearOf;
        bool Page;     // stretches over the canvas; else a 1000x600 box in the middle
        Rect Expected; // canvas units
        float Scale;   // of what it holds
    };
    // The element is laid out in what the named areas leave free. Clear of both, that is x from
    // 600 to 1920 and y from 0 to 980. A page takes all of it and scales its content by the
    // smaller ratio, 1320 / 1920 rather than 980 / 1080. The 1000x600 box fits, so it keeps scale
    // 1 and is centred there: 600 + (1320 - 1000) / 2 = 760 and (980 - 600) / 2 = 190.
    const Case cases[] = {
        {"a page naming nothing", {}, true, {0, 0, 1920, 1080}, 1},
        {"a page below the strip, shrunk to its height", {0}, true, {0, 0, 1920, 980}, 980.0f / 1080},
        {"a page right of the rectangle, below the strip", {0, 1}, true, {600, 0, 1320, 980}, 1320.0f / 1920},
        {"a box below the strip, kept whole", {0}, false, {460, 190, 1000, 600}, 1},
        {"a box beside both, moved and kept whole", {0, 1}, false, {760, 190, 1000, 600}, 1},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& rect = *Box(c.Name, canvas, {0, 0, 1000, 600}).GetComponent<RectTransform>();
        // The anchored position stays zero from Box, so moving anchors and pivot to the middle
        // centres the element.
        rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0.5f, 0.5f};
        if (c.Page) rect.Stretch();
        rect.KeepClearOf = c.KeepClearOf;
        ExpectRect(rect.GetCanvasRect(), c.Expected, 0.5f);
        // The rectangle alone does not tell a shrunk page from one merely given less room, so the
        // scale handed to its content is checked as well.
        EXPECT_NEAR(engine::UiLayout::Of(rect.GetTransform()).Scale.x, c.Scale, 1e-4f);
        // The canvas is shared by the cases, so a finished element is switched off before the next
        // one is made.
        rect.GetGameObject().SetActive(false);
    }
}
