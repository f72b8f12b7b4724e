/*
 * Checks how anchors, pivots, transforms, canvas scaling and a vertical layout group turn into
 * rectangles and corners. The fixture sets up a 1000 x 2000 screen with a root canvas; tests hang
 * elements under it and compare their resolved rectangles with ones worked out by hand. The layout
 * tests derive from the same fixture and add a list with a group. Rectangles are measured from the
 * lower-left corner with y upwards. Two tests stand outside the fixture and reset the shared
 * Screen state themselves.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Compares field by field within a tolerance, since the rectangles come out of float arithmetic. A
// failure is reported at a line in here, so a test with a table of cases needs a trace to tell
// which one it was.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// A screen-space canvas on a 1000 x 2000 screen, one canvas unit per pixel.
class UiLayout : public ::testing::Test {
protected:
    // The reset clears a size or safe area left by another test, as Screen is shared by the whole
    // process. The object is given no RectTransform here; adding the Canvas brings one.
    UiLayout() {
        Screen::Reset();
        Screen::SetSize(1000, 2000);
        GameObject* o = h.GetScene().CreateGameObject("Canvas");
        canvas = o->AddComponent<Canvas>();
    }
    ~UiLayout() override { Screen::Reset(); }

    // Position is the distance from the anchor point to the pivot, and sizeDelta is added to the
    // span between the anchors; for equal anchors that span is zero and sizeDelta is the size.
    RectTransform* Element(const char* name, RectTransform* parent, Vector2 anchorMin, Vector2 anchorMax,
                           Vector2 pivot, Vector2 position, Vector2 sizeDelta) {
        GameObject* o = h.GetScene().CreateGameObject(name, parent->transform());
        RectTransform* r = o->AddComponent<RectTransform>();
        r->SetAnchorMin(anchorMin);
        r->SetAnchorMax(anchorMax);
        r->SetPivot(pivot);
        r->SetAnchoredPosition(position);
        r->SetSizeDelta(sizeDelta);
        return r;
    }
    RectTransform* Root() { return canvas->GetRectTransform(); }

    SceneHarness h;
    Canvas* canvas;
};

}  // namespace

TEST_F(UiLayout, CanvasCoversTheScreenAndGetsARectTransform) {
    ASSERT_NE(Root(), nullptr);
    ExpectRect(Root()->ScreenRect(), {0, 0, 1000, 2000});
    EXPECT_EQ(Root()->RootCanvas(), canvas);
    EXPECT_TRUE(canvas->IsRootCanvas());
}

TEST_F(UiLayout, AnchorsPivotAndPositionPlaceTheElement) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    // Traced for the band: anchors at x 250 and 750 give a width of 500 + 0, the pivot lies at
    // their middle plus 10, so at 510, and the left edge is 510 - 0.5 * 500 = 260. In height the
    // anchors meet at 1000, so 40 units around it start at 980.
    const Case cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {400, 950, 200, 100}},
        {"moved from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {50, -30},
         {200, 100},
         {450, 920, 200, 100}},
        {"pinned to the top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {890, 1930, 100, 50}},
        {"pinned bottom-left, pivot at its own corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 5},
         {10, 10},
         {5, 5, 10, 10}},
        {"pivot at the top-left on a centre anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {100, 100},
         {500, 900, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 960, 1900}},
        {"bottom bar: stretched across, fixed height",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 0},
         {0, 150},
         {0, 0, 1000, 150}},
        {"anchored to a band, moved",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0.5f, 0.5f},
         {10, 0},
         {0, 40},
         {260, 980, 500, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* r = Element(c.what, Root(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(r->ScreenRect(), c.expected);
        // The local rectangle is the same size, around the pivot.
        Rect local = r->LocalRect();
        EXPECT_NEAR(local.width, c.expected.width, 1e-3f);
        // The pivot is the local origin: a pivot of 1 on a width of 100 puts the left edge at
        // -100.
        EXPECT_NEAR(local.x, -c.pivot.x * c.expected.width, 1e-3f);
    }
}

TEST_F(UiLayout, NestedElementsLayOutInsideTheirParent) {
    RectTransform* panel = Element("Panel", Root(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Width is 1000 - 20 = 980. The top edge is 10 below the panel's top at 1000, so the foot is
    // 990 - 100 = 890.
    RectTransform* header = Element("Header", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 100});
    RectTransform* icon = Element("Icon", header, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {80, 80});
    ExpectRect(panel->ScreenRect(), {0, 0, 1000, 1000});
    ExpectRect(header->ScreenRect(), {10, 890, 980, 100});
    ExpectRect(icon->ScreenRect(), {20, 900, 80, 80});
    EXPECT_EQ(icon->RootCanvas(), canvas);
    EXPECT_EQ(icon->ParentRect(), header);
}

TEST_F(UiLayout, TransformMovesAndScalesAroundThePivot) {
    RectTransform* box = Element("Box", Root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform* child = Element("Child", box, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    box->GetTransform().SetLocalPosition({30, 40, 0});
    // The pivot has moved from (500, 1000) to (530, 1040), and the 100 x 100 box is scaled about
    // it to 200 x 50: left 530 - 100 = 430, foot 1040 - 25 = 1015.
    box->GetTransform().SetLocalScale({2, 0.5f, 1});
    ExpectRect(box->ScreenRect(), {430, 1015, 200, 50});
    // Children are scaled with their parent.
    ExpectRect(child->ScreenRect(), {430, 1015, 200, 50});
    child->GetTransform().SetLocalPosition({10, 0, 0});  // in the parent's units: 20 pixels
    ExpectRect(child->ScreenRect(), {450, 1015, 200, 50});
}

TEST_F(UiLayout, ReferenceResolutionScalesWithTheScreen) {
    canvas->SetReferenceResolution({500, 1000});
    // 0 takes the width alone: 1000 / 500 = 2. The canvas is then 500 units wide, so the button's
    // left edge is at 500 - 10 - 100 = 390 units, which is 780 pixels.
    canvas->SetMatchWidthOrHeight(0);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    // A 100-unit button in the corner of the authored layout is 200 pixels on this screen.
    RectTransform* button = Element("Button", Root(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100});
    ExpectRect(button->CanvasRect(), {390, 10, 100, 100});
    ExpectRect(button->ScreenRect(), {780, 20, 200, 200});
    // Matching between width and height blends their ratios: 2 wide, 0.5 tall, halfway gives 1.
    canvas->SetReferenceResolution({500, 4000});
    // Halfway is the geometric mean, sqrt(2 * 0.5) = 1; a plain average of the two ratios would
    // give 1.25.
    canvas->SetMatchWidthOrHeight(0.5f);
    EXPECT_NEAR(canvas->ScaleFactor(), 1, 1e-5f);
    canvas->SetMatchWidthOrHeight(1);
    EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5f);
}

TEST_F(UiLayout, SafeAreaAnchorsKeepContentOutOfTheInsets) {
    // A notch of 80 pixels on top and a bar of 40 at the bottom.
    Screen::SetSafeArea({0, 40, 1000, 1880});
    canvas->SetReferenceResolution({1080, 1920});
    canvas->SetMatchWidthOrHeight(1);
    Rect safe = Screen::SafeArea();
    RectTransform* area = Element("SafeArea", Root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Anchors are fractions of the parent, so the area lands on the same pixels whatever the
    // canvas scale, here 2000 / 1920. The zero size delta given above keeps its edges on the
    // anchors.
    area->SetAnchorMin({safe.x / 1000.0f, safe.y / 2000.0f});
    area->SetAnchorMax({safe.XMax() / 1000.0f, safe.YMax() / 2000.0f});
    ExpectRect(area->ScreenRect(), safe, 1e-2f);
    RectTransform* top = Element("TopBar", area, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    EXPECT_NEAR(top->ScreenRect().YMax(), 1920, 1e-2f);
}

TEST(ScreenState, DefaultsSizesAndSafeArea) {
    Screen::Reset();
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
    Screen::SetSize(720, 1280);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 720, 1280));  // follows the size until set
    Screen::SetSafeArea({0, 50, 720, 1200});
    // Once set, the safe area is kept as given: it stays 720 wide on a screen that is now 800
    // wide.
    Screen::SetSize(800, 1280);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 50, 720, 1200));
    {
        LogCapture log;
        Screen::SetSize(0, 100);
        EXPECT_EQ(log.Count(LogLevel::Warning, "Screen size 0x100 is not a size; the screen stays as it was"),
                  1);
        EXPECT_EQ(Screen::Width(), 800);
    }
    // Window pixels count y downwards from the top, so y becomes 1280 - y.
    EXPECT_EQ(Screen::FromWindowPixels(10, 0), Vector2(10, 1280));
    EXPECT_EQ(Screen::FromWindowPixels(10, 1280), Vector2(10, 0));
    Screen::Reset();
}

TEST(WorldCanvas, CornersLieInTheObjectsPlane) {
    Screen::Reset();
    SceneHarness h;
    GameObject* o = h.GetScene().CreateGameObject("Label");
    // Position and scale are set before the canvas brings its RectTransform; the corners below
    // depend on both being kept.
    o->GetTransform().SetPosition({10, 3, 5});
    o->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
    // 200 x 100 units at a scale of 0.01 make a 2 x 1 canvas around (10, 3).
    canvas->GetRectTransform()->SetSizeDelta({200, 100});
    GameObject* bar = h.GetScene().CreateGameObject("Bar", o->transform());
    RectTransform* r = bar->AddComponent<RectTransform>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0.5f, 1});
    r->SetSizeDelta({0, 0});

    auto corners = canvas->GetRectTransform()->WorldCorners();
    EXPECT_NEAR(corners[0].x, 9, 1e-4f);  // lower left: 100 units left of the pivot at 0.01
    EXPECT_NEAR(corners[0].y, 2.5f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 11, 1e-4f);  // upper right
    EXPECT_NEAR(corners[2].y, 3.5f, 1e-4f);
    EXPECT_NEAR(corners[2].z, 5, 1e-4f);
    auto half = r->WorldCorners();
    EXPECT_NEAR(half[3].x, 10, 1e-4f);  // the bar ends at the canvas's middle
    // Turned half round, the canvas's right runs along -x.
    o->GetTransform().SetEulerAngles({0, 180, 0});
    // Corner 0 is still the bar's own lower left: it was at x 9, one to the left of the canvas's
    // middle, and the turn carries it to 11.
    EXPECT_NEAR(r->WorldCorners()[0].x, 11, 1e-4f);
    // On a world canvas the "screen" rectangle is the canvas rectangle, no camera involved.
    EXPECT_EQ(r->ScreenRect(), r->CanvasRect());
    EXPECT_EQ(r->CanvasRect(), Rect(0, 0, 100, 100));
}

// ---- Vertical layout group ---------------------------------------------------------------------

namespace {
class VerticalLayout : public UiLayout {
protected:
    VerticalLayout() {
        list = Element("List", Root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 1000});
        group = list->GetGameObject().AddComponent<VerticalLayoutGroup>();
        // The order is left, right, top, bottom, as the inner bounds noted below show: 300 + 10,
        // 700 - 20, 1500 - 30 and 500 + 40.
        group->SetPadding({10, 20, 30, 40});
        group->SetSpacing(5);
    }
    // The position of 999 and the size of 50 x 50 differ from what the group assigns, so they show
    // up when it leaves an item alone. With flexible at -1 an item takes no share of spare height.
    RectTransform* Item(const char* name, float preferred, float flexible = -1) {
        RectTransform* r =
            Element(name, list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {999, 999}, {50, 50});
        LayoutElement* e = r->GetGameObject().AddComponent<LayoutElement>();
        e->SetPreferredHeight(preferred);
        e->SetFlexibleHeight(flexible);
        return r;
    }
    // The list spans x 300..700, y 500..1500; inside the padding x 310..680, y 540..1470.
    RectTransform* list;
    VerticalLayoutGroup* group;
};
}  // namespace

TEST_F(VerticalLayout, StacksChildrenFromTheTopIgnoringTheirAnchors) {
    RectTransform* a = Item("A", 100);
    RectTransform* b = Item("B", 200);
    // The inner top is 1470, so the first item starts at 1470 - 100 = 1370; the next one's top is
    // 5 lower, giving 1365 - 200 = 1165.
    ExpectRect(a->ScreenRect(), {310, 1370, 370, 100});
    ExpectRect(b->ScreenRect(), {310, 1165, 370, 200});
}

TEST_F(VerticalLayout, FlexibleHeightSharesTheSpaceLeftOver) {
    // A selected tab (flexible 1) takes everything the others leave; unselected ones (0) none.
    RectTransform* a = Item("TabA", 100, 0);
    RectTransform* b = Item("TabB", 100, 1);
    RectTransform* c = Item("TabC", 100, 0);
    // 930 inner height - 300 preferred - 10 spacing = 620 extra, all to B.
    ExpectRect(a->ScreenRect(), {310, 1370, 370, 100});
    ExpectRect(b->ScreenRect(), {310, 645, 370, 720});
    ExpectRect(c->ScreenRect(), {310, 540, 370, 100});
    // Switching the flexible element switches who grows.
    b->GetGameObject().GetComponent<LayoutElement>()->SetFlexibleHeight(0);
    c->GetGameObject().GetComponent<LayoutElement>()->SetFlexibleHeight(1);
    ExpectRect(b->ScreenRect(), {310, 1265, 370, 100});
    ExpectRect(c->ScreenRect(), {310, 540, 370, 720});
    // Shares are proportional.
    a->GetGameObject().GetComponent<LayoutElement>()->SetFlexibleHeight(3);
    // The same 620 is split 3 to 1 between the first and the third: 465 and 155.
    EXPECT_NEAR(a->ScreenRect().height, 100 + 465, 1e-3f);
    EXPECT_NEAR(c->ScreenRect().height, 100 + 155, 1e-3f);
}

TEST_F(VerticalLayout, ShortOfSpaceShrinksTowardsMinimum) {
    // Padding and spacing would take from the 300 available and change the quarter worked out
    // below.
    group->SetPadding({});
    group->SetSpacing(0);
    list->SetSizeDelta({400, 300});
    RectTransform* a = Item("A", 300);
    RectTransform* b = Item("B", 300);
    a->GetGameObject().GetComponent<LayoutElement>()->SetMinHeight(100);
    b->GetGameObject().GetComponent<LayoutElement>()->SetMinHeight(100);
    // 300 available, 200 minimum, 600 preferred: each a quarter of the way from min to preferred.
    EXPECT_NEAR(a->ScreenRect().height, 150, 1e-3f);
    EXPECT_NEAR(b->ScreenRect().height, 150, 1e-3f);
}

TEST_F(VerticalLayout, SkipsInactiveAndIgnoringChildrenAndAlignsTheRest) {
    RectTransform* hidden = Item("Hidden", 100);
    RectTransform* free = Item("Free", 100);
    // Comes after the other two, so its place at the very top shows that neither takes up height
    // or spacing.
    RectTransform* kept = Item("Kept", 100);
    hidden->GetGameObject().SetActive(false);
    free->GetGameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    ExpectRect(kept->ScreenRect(), {310, 1370, 370, 100});
    // The ignoring child keeps its own anchors and position.
    ExpectRect(free->ScreenRect(), {500 + 999 - 25, 1000 + 999 - 25, 50, 50});

    // Uncontrolled sizes, centred: the child keeps its own 50 x 50.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildAlignment(Alignment::MiddleCenter);
    // Inner 370 x 930; the one child of 50 sits in the middle of it.
    ExpectRect(kept->ScreenRect(), {310 + 160, 540 + 440, 50, 50});
    group->SetChildAlignment(Alignment::LowerRight);
    ExpectRect(kept->ScreenRect(), {630, 540, 50, 50});
    // A disabled group leaves the children to their anchors.
    group->SetEnabled(false);
    // The 999 position is back, so the group placed the child without overwriting its anchored
    // position.
    ExpectRect(kept->ScreenRect(), {500 + 999 - 25, 1000 + 999 - 25, 50, 50});
}
