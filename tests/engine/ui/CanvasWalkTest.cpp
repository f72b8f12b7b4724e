/*
 * Builds small interfaces on a 1000 x 2000 screen and checks how they are walked, hit and clicked.
 * One fixture makes a HUD canvas with a panel, a text and a button; a second derives from it and
 * adds a scrolling column of rows. Tests change the objects, then walk the canvas or cast at a
 * point and compare what comes back. Rectangles are in pixels from the lower-left corner with y
 * upwards. Screen keeps its size outside the fixture, so it is reset before and after a test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// A HUD: a screen canvas on a 1000 x 2000 screen with a coin panel (image, text, button) in the
// top-left corner, and a popup canvas drawn over it.
class UiScene : public ::testing::Test {
protected:
    UiScene() {
        Screen::Reset();
        Screen::SetSize(1000, 2000);
        hud = MakeCanvas("HUD", 0);
        // Anchor and pivot are both the top-left corner, so the panel hangs 20 in from it: top
        // 2000 - 20 = 1980, foot 1980 - 100 = 1880.
        panel = MakeElement("CoinPanel", hud->GetGameObject(), {0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 100});
        panelImage = panel->AddComponent<Image>();
        // Stretched anchors with a zero size delta make the text fill the panel.
        label =
            MakeElement("Count", *panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Text>();
        label->SetText("25");
        // The button belongs to the canvas itself and not to the panel, in the lower-right corner:
        // its left edge is 1000 - 20 - 200 = 780.
        shopButton =
            MakeElement("ShopButton", hud->GetGameObject(), {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 200})
                ->AddComponent<Button>();
    }
    ~UiScene() override { Screen::Reset(); }

    Canvas* MakeCanvas(const char* name, int order) {
        Canvas* c = h.GetScene().CreateGameObject(name)->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        return c;
    }
    // Gives the object a RectTransform and nothing to draw; callers add an Image, Text or Button
    // themselves. With equal anchors size is the full size, with spread anchors it is added to the
    // span between them.
    GameObject* MakeElement(const char* name, GameObject& parent, Vector2 aMin, Vector2 aMax, Vector2 pivot,
                            Vector2 pos, Vector2 size) {
        GameObject* o = h.GetScene().CreateGameObject(name, parent.transform());
        RectTransform* r = o->AddComponent<RectTransform>();
        r->SetAnchorMin(aMin);
        r->SetAnchorMax(aMax);
        r->SetPivot(pivot);
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(size);
        return o;
    }
    // Turns a walk into names with one dot per level of depth, so "..Count" is a grandchild of the
    // canvas. Returning true lets the walk go down into the children.
    std::vector<std::string> Walked(Canvas& c) {
        std::vector<std::string> names;
        CanvasWalker::Walk(c, [&](const UiNode& n) {
            names.push_back(std::string(n.depth, '.') + n.object->Name());
            return true;
        });
        return names;
    }

    SceneHarness h;
    Canvas* hud;
    GameObject* panel;
    Image* panelImage;
    Text* label;
    Button* shopButton;
};

}  // namespace

TEST_F(UiScene, WalkVisitsElementsInDrawingOrderWithResolvedRects) {
    std::vector<UiNode> nodes;
    CanvasWalker::Walk(*hud, [&](const UiNode& n) {
        nodes.push_back(n);
        return true;
    });
    // Parents come before children, and a subtree is finished before the next sibling: canvas,
    // panel, its text, then the button.
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].object, &hud->GetGameObject());
    EXPECT_EQ(nodes[1].object, panel);
    EXPECT_EQ(nodes[1].image, panelImage);
    EXPECT_EQ(nodes[1].screenRect, Rect(20, 1880, 300, 100));
    EXPECT_EQ(nodes[2].text, label);
    EXPECT_EQ(nodes[2].depth, 2);
    EXPECT_EQ(nodes[2].screenRect, Rect(20, 1880, 300, 100));
    EXPECT_EQ(nodes[3].button, shopButton);
    EXPECT_EQ(nodes[3].screenRect, Rect(780, 20, 200, 200));
    EXPECT_EQ(nodes[3].worldCorners[2], Vector3(980, 220, 0));
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i].order, static_cast<int>(i));
    // The walk agrees with each element's own resolution.
    for (const UiNode& n : nodes) EXPECT_EQ(n.screenRect, n.rect->ScreenRect()) << n.object->Name();
}

TEST_F(UiScene, WalkSkipsInactiveSubtreesDisabledPartsAndRefusedChildren) {
    panel->SetActive(false);
    EXPECT_EQ(Walked(*hud), (std::vector<std::string>{"HUD", ".ShopButton"}));
    panel->SetActive(true);
    panelImage->SetEnabled(false);
    // Set in the callback, so the check on the missing image cannot pass merely because the panel
    // was not visited.
    bool sawPanel = false;
    CanvasWalker::Walk(*hud, [&](const UiNode& n) {
        if (n.object == panel) {
            sawPanel = true;
            EXPECT_EQ(n.image, nullptr);
            return false;  // skip its children
        }
        EXPECT_NE(n.object->Name(), "Count");
        return true;
    });
    EXPECT_TRUE(sawPanel);
    // An object without a RectTransform is not part of the interface, nor are its children.
    GameObject* plain = h.GetScene().CreateGameObject("Plain", panel->transform());
    // Has a RectTransform of its own, yet its parent without one cuts it off. The panel is listed
    // again although its image is still disabled, since a walk goes by elements and not by
    // graphics.
    MakeElement("UnderPlain", *plain, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    EXPECT_EQ(Walked(*hud), (std::vector<std::string>{"HUD", ".CoinPanel", "..Count", ".ShopButton"}));
}

TEST_F(UiScene, WalkPlacesLayoutGroupChildrenAndCarriesRotation) {
    GameObject* list = MakeElement("List", hud->GetGameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 300});
    list->AddComponent<VerticalLayoutGroup>();
    GameObject* row = MakeElement("Row", *list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
    row->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    list->GetTransform().SetLocalEulerAngles({0, 0, 90});
    row->GetTransform().SetLocalEulerAngles({0, 0, -30});
    CanvasWalker::Walk(*hud, [&](const UiNode& n) {
        if (n.object == row) {
            // The layout puts the 50-high row at the top of the 300-high list, 300 - 50 = 250, and
            // widens it to 100, over its own 10 x 10. The rectangle is given unturned; the turn
            // comes separately as 90 - 30 = 60 degrees, with the row's centre (50, 275) as the
            // pivot.
            EXPECT_EQ(n.screenRect, Rect(0, 250, 100, 50));
            EXPECT_EQ(n.screenRect, n.rect->ScreenRect());
            EXPECT_NEAR(n.rotationDegrees, 60, 1e-3f);
            EXPECT_EQ(n.pivot, Vector2(50, 275));
        }
        return true;
    });
}

TEST_F(UiScene, SceneWalkGoesByCanvasOrderAndSkipsDisabledCanvases) {
    // Popup is made before Back, so the expected order cannot be the order of creation; it follows
    // the sorting orders -1, 0 and 5.
    Canvas* popup = MakeCanvas("Popup", 5);
    Canvas* back = MakeCanvas("Back", -1);
    std::vector<std::string> roots;
    CanvasWalker::WalkScene(h.GetScene(), [&](const UiNode& n) {
        if (n.depth == 0) roots.push_back(n.object->Name());
        return true;
    });
    EXPECT_EQ(roots, (std::vector<std::string>{"Back", "HUD", "Popup"}));
    popup->SetEnabled(false);
    back->GetGameObject().SetActive(false);
    EXPECT_EQ(Canvas::RootCanvases(h.GetScene()), (std::vector<Canvas*>{hud}));
}

TEST_F(UiScene, RaycastFindsTheTopMostTargetAndItsButton) {
    struct Case {
        Vector2 point;
        const char* object;
        bool button;
    };
    // The text is not a raycast target; the panel image under it is.
    GameObject* icon = MakeElement("Icon", *shopButton->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    icon->AddComponent<Image>();
    const Case cases[] = {
        {{100, 1900}, "CoinPanel", false}, {{20, 1880}, "CoinPanel", false},  // the edge counts
        {{19, 1880}, nullptr, false},      {{500, 1000}, nullptr, false},
        {{880, 120}, "Icon", true},  // the image on the button hits, and clicks the button
    };
    for (const Case& c : cases) {
        UiHit hit = UiRaycaster::Raycast(h.GetScene(), c.point);
        EXPECT_EQ(hit.object ? hit.object->Name() : std::string("none"), c.object ? c.object : "none");
        EXPECT_EQ(hit.button != nullptr, c.button);
    }
    EXPECT_EQ(UiRaycaster::Raycast(h.GetScene(), {880, 120}).button, shopButton);

    // A popup canvas above catches the point first, whatever the HUD has there.
    Canvas* popup = MakeCanvas("Popup", 1);
    // Fills the popup canvas, hence the screen. The hit stops here with no button instead of
    // falling through to the one below.
    GameObject* blocker =
        MakeElement("Blocker", popup->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    blocker->AddComponent<Image>();
    UiHit blocked = UiRaycaster::Raycast(h.GetScene(), {880, 120});
    EXPECT_EQ(blocked.object, blocker);
    EXPECT_EQ(blocked.button, nullptr);
    blocker->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UiRaycaster::Raycast(h.GetScene(), {880, 120}).button, shopButton);
    // World-space canvases are not hit on the screen.
    popup->SetRenderMode(CanvasRenderMode::WorldSpace);
    // Made a target again, so that the render mode alone explains why the popup lets the point
    // through.
    blocker->GetComponent<Image>()->raycastTarget = true;
    EXPECT_EQ(UiRaycaster::Raycast(h.GetScene(), {880, 120}).button, shopButton);
}

TEST_F(UiScene, ButtonCallsListenersOnlyWhenItCan) {
    int clicks = 0;
    EventToken token = shopButton->OnClick.Subscribe(std::function<void()>([&] { ++clicks; }));
    EXPECT_TRUE(shopButton->Click());
    EXPECT_EQ(clicks, 1);
    // Each refusal below is undone before the next, so it has a single cause: not interactable,
    // inactive object, disabled component.
    shopButton->SetInteractable(false);
    EXPECT_FALSE(shopButton->Click());
    shopButton->SetInteractable(true);
    shopButton->gameObject()->SetActive(false);
    EXPECT_FALSE(shopButton->Click());
    shopButton->gameObject()->SetActive(true);
    shopButton->SetEnabled(false);
    EXPECT_FALSE(shopButton->Click());
    shopButton->SetEnabled(true);
    shopButton->OnClick.Unsubscribe(token);
    EXPECT_TRUE(shopButton->Click());  // clickable, nobody listening
    EXPECT_EQ(clicks, 1);
}

// A list 1000 units tall at the bottom of the screen holding five rows that each want 400 units
// (100 at the least), each row a button: 2000 units of rows in a view half as tall.
class ScrollingList : public UiScene {
protected:
    ScrollingList() {
        // Spans the screen's width, 1000 high from the bottom edge. Rows start with this size too,
        // but the group replaces it with their layout heights.
        auto element = [this](const std::string& name, GameObject& parent) {
            return MakeElement(name.c_str(), parent, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 1000});
        };
        view = element("View", hud->GetGameObject());
        group = view->AddComponent<VerticalLayoutGroup>();
        scroll = view->AddComponent<ScrollRect>();
        for (int i = 0; i < 5; ++i) {
            GameObject* row = element("Row" + std::to_string(i), *view);
            LayoutElement* size = row->AddComponent<LayoutElement>();
            size->SetPreferredHeight(400);
            size->SetMinHeight(100);
            row->AddComponent<Image>();
            rows.push_back(row->AddComponent<Button>());
        }
    }
    Rect RowRect(int i) {
        return rows[static_cast<size_t>(i)]->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    }

    GameObject* view = nullptr;
    VerticalLayoutGroup* group = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Button*> rows;
};

TEST_F(ScrollingList, RowsKeepTheirHeightsAndTheColumnMovesByTheClampedOffset) {
    // Without scrolling the column is squeezed into the view.
    scroll->SetEnabled(false);
    // Minimum heights add up to 500 and preferred ones to 2000; the 1000 available is a third of
    // the way between, so a row gets 100 + 300 / 3 = 200.
    EXPECT_FLOAT_EQ(RowRect(0).height, 200);
    scroll->SetEnabled(true);
    EXPECT_FLOAT_EQ(scroll->Overflow(), 1000);
    struct Case {
        float asked, offset;
    };
    // An offset of 300 lifts the whole column: top at 1300, foot at -700. Requests are held
    // between 0 and the overflow, so 5000 becomes 1000 and -20 becomes 0.
    for (Case c : {Case{0, 0}, Case{300, 300}, Case{5000, 1000}, Case{-20, 0}}) {
        scroll->SetOffset(c.asked);
        EXPECT_FLOAT_EQ(scroll->Offset(), c.offset) << c.asked;
        EXPECT_FLOAT_EQ(RowRect(0).height, 400);
        EXPECT_FLOAT_EQ(RowRect(0).YMax(), 1000 + c.offset) << "the first row's top";
        EXPECT_FLOAT_EQ(RowRect(4).YMin(), -1000 + c.offset) << "the last row's foot";
        EXPECT_EQ(scroll->MoreAbove(), c.offset > 0);
        EXPECT_EQ(scroll->MoreBelow(), c.offset < 1000);
    }
    // Fewer rows reach less far: an offset kept from before is cut to the new column.
    scroll->SetOffset(1000);
    rows[3]->GetGameObject().SetActive(false);
    rows[4]->GetGameObject().SetActive(false);
    // Three rows make 1200 in a view of 1000.
    EXPECT_FLOAT_EQ(scroll->Overflow(), 200);
    EXPECT_FLOAT_EQ(scroll->Offset(), 200);
    EXPECT_FLOAT_EQ(RowRect(2).YMin(), 0) << "the last row shown at the view's foot";
    // Counts from the cut offset, 200 - 50 = 150, and not from the 1000 asked for earlier.
    scroll->ScrollBy(-50);
    EXPECT_FLOAT_EQ(scroll->Offset(), 150);
}

TEST_F(ScrollingList, RowsOutsideTheViewAreNeitherShownNorHit) {
    scroll->SetOffset(200);  // row 0 half above the view, rows 3 and 4 below it
    std::map<std::string, bool> visible;
    CanvasWalker::Walk(*hud, [&](const UiNode& n) {
        visible[n.object->Name()] = n.Visible();
        return true;
    });
    EXPECT_TRUE(visible["View"]);
    EXPECT_TRUE(visible["Row0"]);
    EXPECT_TRUE(visible["Row2"]);
    // Row 3 spans -400..0: it touches the view's foot without reaching into it, and counts as
    // hidden.
    EXPECT_FALSE(visible["Row3"]);
    EXPECT_FALSE(visible["Row4"]);
    struct Case {
        Vector2 point;
        Button* button;
    };
    // Row 0 spans 800..1200, so (500, 900) and (500, 1100) both lie in its rectangle; the view's
    // top at 1000 tells them apart.
    const Case cases[] = {
        {{500, 900}, rows[0]},  // the part of row 0 inside the view
        {{500, 1100}, nullptr},      // the part above it: over the view's top
        {{500, 100}, rows[2]},
    };
    for (const Case& c : cases) {
        UiHit hit = UiRaycaster::Raycast(h.GetScene(), c.point);
        EXPECT_EQ(hit.button, c.button) << c.point.y;
        EXPECT_EQ(hit.scroll, c.button ? scroll : nullptr) << c.point.y;
    }
    // Between rows the view itself catches the pointer, to be dragged there too.
    group->SetSpacing(40);
    scroll->SetOffset(0);
    // Row 0 now spans 600..1000 and row 1 spans 160..560, which leaves 580 in the gap.
    UiHit gap = UiRaycaster::Raycast(h.GetScene(), {500, 580});
    EXPECT_EQ(gap.object, view);
    EXPECT_EQ(gap.scroll, scroll);
    EXPECT_EQ(gap.button, nullptr);
}
