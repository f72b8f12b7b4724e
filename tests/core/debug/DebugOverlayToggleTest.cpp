#include <gtest/gtest.h>

#include "core/debug/DebugOverlayToggle.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;
using namespace magicshop;

namespace {

// A toggle with its overlay (hidden at first) and fingers that can be put on the screen.
struct OverlayScene : ::testing::Test {
    SceneHarness harness;
    InputSystem* input = harness.GetScene().AddSystem<InputSystem>(harness.GetScene());
    GameObject* overlay = harness.GetScene().CreateGameObject("Overlay");
    DebugOverlayToggle* toggle = nullptr;
    int fingersDown = 0;

    OverlayScene() {
        harness.GetScene().MakeActive();
        overlay->SetActive(false);
        toggle = harness.GetScene().CreateGameObject("OverlayToggle")->AddComponent<DebugOverlayToggle>();
        toggle->overlayObject = overlay;
    }

    void Fingers(int count) {
        while (fingersDown > count) input->PointerUp(fingersDown--, {});
        while (fingersDown < count) {
            ++fingersDown;
            input->PointerDown(fingersDown, {100.0f * fingersDown, 300}, PointerKind::Touch);
        }
    }
    // Frames until the overlay changes, up to `limit`; -1 when it does not.
    int FramesUntilSwitch(int limit) {
        bool shown = overlay->ActiveSelf();
        for (int frame = 1; frame <= limit; ++frame) {
            harness.Step();
            if (overlay->ActiveSelf() != shown) return frame;
        }
        return -1;
    }
};

}  // namespace

TEST_F(OverlayScene, FourFingersHeldForAHundredFramesShowTheOverlayAndAnotherHundredHideIt) {
    Fingers(4);
    EXPECT_EQ(FramesUntilSwitch(300), 100);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_TRUE(toggle->overlayState);
    EXPECT_EQ(toggle->currentToushes, 0);
    // Held on, it does not switch on every frame: the next switch is another hundred frames away.
    EXPECT_EQ(FramesUntilSwitch(300), 100);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_FALSE(toggle->overlayState);
}

TEST_F(OverlayScene, OnlyFramesWithExactlyFourTouchesCount) {
    for (int touches : {0, 1, 3, 5, 6}) {
        SCOPED_TRACE(touches);
        Fingers(touches);
        EXPECT_EQ(FramesUntilSwitch(250), -1);
        EXPECT_EQ(toggle->currentToushes, 0);
    }
    // The mouse is no finger.
    Fingers(3);
    input->PointerDown(99, {10, 10}, PointerKind::Mouse);
    EXPECT_EQ(FramesUntilSwitch(150), -1);
}

TEST_F(OverlayScene, TheCountAddsUpOverSeparateFourFingerHolds) {
    Fingers(4);
    harness.StepFrames(60);
    Fingers(0);
    harness.StepFrames(500);
    Fingers(5);
    harness.StepFrames(30);
    EXPECT_EQ(toggle->currentToushes, 60);
    Fingers(4);
    EXPECT_EQ(FramesUntilSwitch(100), 40);
}

TEST_F(OverlayScene, TheLimitIsAnEditorSettingAndAMissingOverlayStillFlipsTheState) {
    toggle->limitTouches = 3;
    toggle->overlayObject = nullptr;
    Fingers(4);
    harness.StepFrames(2);
    EXPECT_FALSE(toggle->overlayState);
    harness.Step();
    EXPECT_TRUE(toggle->overlayState);
    EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(OverlayScene, TheToggleSurvivesASceneChange) {
    Ref<DebugOverlayToggle> kept(toggle);
    Ref<GameObject> dropped(overlay);
    harness.GetScene().UnloadObjects();
    EXPECT_TRUE(kept.IsAlive());
    EXPECT_TRUE(dropped.IsDead());
}

TEST_F(OverlayScene, OnTheDesktopF1OrTheBackquoteKeySwitchesTheOverlayAtOnce) {
    for (Key key : {Key::F1, Key::Backquote}) {
        SCOPED_TRACE(static_cast<int>(key));
        // Half a gesture counted before the press starts afresh after it.
        Fingers(4);
        harness.StepFrames(30);
        Fingers(0);
        input->KeyDown(key);
        EXPECT_TRUE(overlay->ActiveSelf());
        EXPECT_EQ(toggle->currentToushes, 0);
        // Holding the key switches nothing more; the next press hides the overlay.
        harness.StepFrames(5);
        input->KeyUp(key);
        EXPECT_TRUE(overlay->ActiveSelf());
        input->KeyDown(key);
        input->KeyUp(key);
        EXPECT_FALSE(overlay->ActiveSelf());
    }
    // The game's movement keys are not the overlay's.
    for (Key key : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right}) {
        input->KeyDown(key);
        input->KeyUp(key);
    }
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_FALSE(toggle->overlayState);
}

TEST_F(OverlayScene, AKeyAfterTheToggleIsGoneDoesNothing) {
    harness.GetScene().DestroyImmediate(toggle->gameObject());
    input->KeyDown(Key::F1);
    EXPECT_FALSE(overlay->ActiveSelf());
}
