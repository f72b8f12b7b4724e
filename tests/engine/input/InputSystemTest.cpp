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
#include "engine/ui/Screen.h"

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
