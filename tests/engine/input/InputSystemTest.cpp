#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/KeyboardSource.h"
#include "engine/input/PointerDragSource.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// The window's wiring: pointer and keys into the input system, a drag source and the keyboard
// on the joystick, and one button of 200 x 200 in the lower-right corner of a 1000 x 2000 screen.
class InputRouting : public ::testing::Test {
protected:
    InputRouting() {
        Screen::Reset();
        Screen::SetSize(1000, 2000);
        input = h.GetScene().AddSystem<InputSystem>(h.GetScene());
        joystick = h.GetScene().CreateGameObject("Joystick")->AddComponent<Joystick>();
        drag = std::make_shared<PointerDragSource>(100);
        keys = std::make_shared<KeyboardSource>();
        joystick->AddSource(drag);
        joystick->AddSource(keys);
        input->AddPointerListener(drag);
        input->AddKeyListener(keys);

        Canvas* canvas = h.GetScene().CreateGameObject("Canvas")->AddComponent<Canvas>();
        GameObject* b = h.GetScene().CreateGameObject("Button", canvas->transform());
        RectTransform* r = b->AddComponent<RectTransform>();
        r->SetAnchorMin({1, 0});
        r->SetAnchorMax({1, 0});
        r->SetPivot({1, 0});
        r->SetSizeDelta({200, 200});
        b->AddComponent<Image>();
        button = b->AddComponent<Button>();
        button->OnClick.Subscribe(std::function<void()>([this] { ++clicks; }));
    }
    ~InputRouting() override { Screen::Reset(); }

    SceneHarness h;
    InputSystem* input;
    Joystick* joystick;
    std::shared_ptr<PointerDragSource> drag;
    std::shared_ptr<KeyboardSource> keys;
    Button* button;
    int clicks = 0;
};

}  // namespace

TEST_F(InputRouting, PressOutsideTheInterfaceDrivesTheJoystick) {
    input->PointerDown(1, {500, 1000});
    EXPECT_TRUE(joystick->isJoystickActive());
    input->PointerMove(1, {500, 1100});
    EXPECT_EQ(joystick->Direction(), Vector2(0, 1));
    input->PointerUp(1, {500, 1100});
    EXPECT_FALSE(joystick->isJoystickActive());
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputRouting, PressAndReleaseOnAButtonClicksItAndLeavesTheJoystick) {
    input->PointerDown(1, {900, 100});
    EXPECT_FALSE(joystick->isJoystickActive());
    input->PointerMove(1, {950, 150});
    input->PointerUp(1, {950, 150});
    EXPECT_EQ(clicks, 1);
    // Released off the button: no click.
    input->PointerDown(1, {900, 100});
    input->PointerUp(1, {500, 1000});
    EXPECT_EQ(clicks, 1);
    // Pressed elsewhere and released on the button: no click either, and the drag ends.
    input->PointerDown(1, {500, 1000});
    input->PointerUp(1, {900, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(joystick->isJoystickActive());
}

TEST_F(InputRouting, CountsTouchesNotTheMouse) {
    input->PointerDown(0, {10, 10}, PointerKind::Mouse);
    EXPECT_EQ(input->TouchCount(), 0);
    input->PointerUp(0, {10, 10});
    for (int finger = 1; finger <= 4; ++finger) input->PointerDown(finger, {500, 500}, PointerKind::Touch);
    EXPECT_EQ(input->TouchCount(), 4);
    EXPECT_EQ(Input::TouchCount(), 4);
    // Only the first finger drives the stick; the others are still counted.
    input->PointerMove(1, {550, 500});
    input->PointerMove(2, {500, 100});
    EXPECT_EQ(joystick->Direction(), Vector2(0.5f, 0));
    input->PointerUp(3, {});
    EXPECT_EQ(input->TouchCount(), 3);
    input->PointerUp(3, {});  // unknown now: ignored
    EXPECT_EQ(input->TouchCount(), 3);
    input->CancelPointers();
    EXPECT_EQ(input->TouchCount(), 0);
    EXPECT_FALSE(joystick->isJoystickActive());
}

TEST_F(InputRouting, KeysReachTheKeyboardSource) {
    input->KeyDown(Key::D);
    EXPECT_EQ(joystick->Direction(), Vector2(1, 0));
    input->KeyUp(Key::D);
    EXPECT_FALSE(joystick->isJoystickActive());
    input->RemoveKeyListener(keys.get());
    input->KeyDown(Key::D);
    EXPECT_FALSE(joystick->isJoystickActive());
}

// A list in the top-left corner on a canvas of two pixels per unit: a view of 200 x 200 units
// (400 x 400 pixels) over three rows of 150 units, each row a button.
class ScrollInput : public InputRouting {
protected:
    ScrollInput() {
        Canvas* canvas = h.GetScene().CreateGameObject("ListCanvas")->AddComponent<Canvas>();
        canvas->SetConstantScaleFactor(2);
        canvas->SetSortingOrder(1);
        auto element = [&](const std::string& name, Transform* parent, Vector2 size) {
            GameObject* o = h.GetScene().CreateGameObject(name, parent);
            RectTransform* r = o->AddComponent<RectTransform>();
            r->SetAnchorMin({0, 1});
            r->SetAnchorMax({0, 1});
            r->SetPivot({0, 1});
            r->SetSizeDelta(size);
            return o;
        };
        GameObject* view = element("View", canvas->transform(), {200, 200});
        view->AddComponent<VerticalLayoutGroup>();
        scroll = view->AddComponent<ScrollRect>();
        for (int i = 0; i < 3; ++i) {
            GameObject* row = element("Row" + std::to_string(i), view->transform(), {0, 0});
            row->AddComponent<LayoutElement>()->SetPreferredHeight(150);
            row->AddComponent<Image>();
            row->AddComponent<Button>()->OnClick.Subscribe(std::function<void()>([this, i] { ++rowClicks[i]; }));
        }
    }

    ScrollRect* scroll = nullptr;
    int rowClicks[3] = {0, 0, 0};
};

TEST_F(ScrollInput, ADragMovesTheRowsAndClicksNothingWhileATapStillClicks) {
    // A press that wobbles less than the drag threshold is a tap.
    input->PointerDown(1, {200, 1750}, PointerKind::Touch);
    input->PointerMove(1, {205, 1755});
    input->PointerUp(1, {205, 1755});
    EXPECT_EQ(rowClicks[0], 1);
    EXPECT_FLOAT_EQ(scroll->Offset(), 0);

    // A drag upwards pulls the rows up with the finger, in canvas units, and clicks nothing.
    input->PointerDown(1, {200, 1750}, PointerKind::Touch);
    input->PointerMove(1, {200, 1790});
    input->PointerMove(1, {200, 1850});
    EXPECT_FLOAT_EQ(scroll->Offset(), 50);
    EXPECT_FALSE(joystick->isJoystickActive());
    input->PointerUp(1, {200, 1850});
    EXPECT_EQ(rowClicks[0], 1);
    EXPECT_EQ(rowClicks[1], 0);
    // Dragged past the end, the last row stops at the view's foot.
    for (int pass = 0; pass < 2; ++pass) {
        input->PointerDown(1, {200, 1610}, PointerKind::Touch);
        input->PointerMove(1, {200, 1990});
        input->PointerUp(1, {200, 1990});
    }
    EXPECT_FLOAT_EQ(scroll->Offset(), scroll->Overflow());
    EXPECT_FLOAT_EQ(scroll->Overflow(), 250);
}

TEST_F(ScrollInput, TheWheelScrollsTheViewUnderThePointerAndIsRecorded) {
    std::vector<InputEvent> seen;
    input->SetObserver([&](const InputEvent& e) { seen.push_back(e); });
    input->Wheel({200, 1800}, -1);  // towards the user: the rows further down come up
    EXPECT_FLOAT_EQ(scroll->Offset(), scroll->ScrollSensitivity());
    input->Wheel({200, 1800}, 0.5f);
    EXPECT_FLOAT_EQ(scroll->Offset(), scroll->ScrollSensitivity() / 2);
    input->Wheel({500, 1000}, -3);  // over no list
    EXPECT_FLOAT_EQ(scroll->Offset(), scroll->ScrollSensitivity() / 2);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, InputEvent::Kind::Wheel);
    EXPECT_FLOAT_EQ(seen[1].notches, 0.5f);
    input->SetObserver(nullptr);
    scroll->SetOffset(0);
    for (const InputEvent& e : seen) input->Apply(e);
    EXPECT_FLOAT_EQ(scroll->Offset(), scroll->ScrollSensitivity() / 2);
}

TEST(InputWithoutSystem, TouchCountIsZero) {
    SceneHarness h;
    EXPECT_EQ(Input::TouchCount(), 0);
}

namespace engine {
namespace {

// What a recorder keeps: the calls from outside, in order, and not the lift the system makes
// itself when a pointer is pressed again; applying them to a fresh system clicks the same button.
TEST_F(InputRouting, TheObserverSeesOutsideCallsThatApplyAgainToTheSameEffect) {
    std::vector<InputEvent> seen;
    input->SetObserver([&](const InputEvent& e) { seen.push_back(e); });
    input->PointerDown(3, {900, 100}, PointerKind::Touch);
    input->PointerDown(3, {900, 100}, PointerKind::Touch);  // its release was lost
    input->PointerUp(3, {900, 100});
    input->KeyDown(Key::W);
    input->CancelPointers();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(seen[0].pointerKind, PointerKind::Touch);
    EXPECT_EQ(seen[1].kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(seen[2].kind, InputEvent::Kind::PointerUp);
    EXPECT_EQ(seen[3].key, Key::W);
    EXPECT_EQ(seen[4].kind, InputEvent::Kind::Cancel);
    // The lost release counts as a release on the button: two clicks.
    const int clicked = clicks;
    EXPECT_EQ(clicked, 2);

    input->SetObserver(nullptr);
    for (const InputEvent& e : seen) input->Apply(e);
    EXPECT_EQ(clicks, 2 * clicked);
    EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
}  // namespace engine
