/*
 * Drives the joystick's input sources by hand and compares the state they report, first each
 * source alone and then behind a Joystick component. A source is fed events or timed steps, and
 * Read(time) answers with a pressed flag and a direction. The script tests choose the read times
 * themselves, and their order matters because the first read after queuing sets the starting time.
 * In the component tests the test and the joystick share the sources, so a call on the test's
 * pointer shows in the next query. There the scene's clock supplies the time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Joystick.h"
#include "engine/input/KeyboardSource.h"
#include "engine/input/PointerDragSource.h"
#include "engine/input/ScriptSource.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;

namespace {

// Directions come out of float divisions, so a value such as 0.6 or 0.70710678 need not match to
// the last bit.
constexpr float kTolerance = 1e-5f;

// The axes are checked one by one without stopping, so a failure shows which of them is off, or
// both.
void ExpectDirection(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

}  // namespace

// ---- Pointer drag ----------------------------------------------------------------------------

TEST(PointerDragSource, CentreIsWherePointerWentDown) {
    // With a radius of 100 the direction is the offset from the press divided by 100: 50 to the
    // right gives 0.5, and 75 up gives 0.75.
    PointerDragSource drag(100);
    EXPECT_EQ(drag.Read(0), JoystickState{});
    ASSERT_TRUE(drag.PointerDown(1, {500, 800}));
    // Pressed without moving: active, no direction.
    JoystickState s = drag.Read(0);
    EXPECT_TRUE(s.pressed);
    ExpectDirection(s.direction, {0, 0});
    drag.PointerMove(1, {550, 800});
    ExpectDirection(drag.Read(0).direction, {0.5f, 0});
    // Up the screen is up on the stick (screen y grows upwards).
    drag.PointerMove(1, {500, 875});
    ExpectDirection(drag.Read(0).direction, {0, 0.75f});
    // The centre stays at the press point after two moves. If it followed the pointer, the second
    // move would have been measured from (550, 800).
    EXPECT_EQ(drag.Center(), Vector2(500, 800));
}

TEST(PointerDragSource, ClampsToLengthOneBeyondRadius) {
    struct Case {
        Vector2 offset;
        Vector2 expected;
    };
    // The offset (-300, -400) is 500 long, so dividing by its length gives (-0.6, -0.8). Clamping
    // x and y separately would give (-1, -1) and turn the heading.
    const Case cases[] = {
        {{100, 0}, {1, 0}},              // exactly at the radius
        {{300, 0}, {1, 0}},              // far beyond, straight
        {{-300, -400}, {-0.6f, -0.8f}},  // far beyond, diagonal: direction kept
        {{60, 80}, {0.6f, 0.8f}},        // inside: length 1 exactly at the rim
    };
    for (const Case& c : cases) {
        // A new source for each case: a pointer still held from the previous one would refuse the
        // next press.
        PointerDragSource drag(100);
        drag.PointerDown(7, {0, 0});
        drag.PointerMove(7, c.offset);
        JoystickState s = drag.Read(0);
        ExpectDirection(s.direction, c.expected);
        EXPECT_LE(s.direction.Magnitude(), 1.0f + kTolerance);
        // The knob is drawn at most one radius from the centre.
        EXPECT_LE(Vector2::Distance(drag.Knob(), drag.Center()), 100.0f + 1e-3f);
    }
}

TEST(PointerDragSource, OnlyTheFirstPointerDrives) {
    PointerDragSource drag(100);
    ASSERT_TRUE(drag.PointerDown(1, {0, 0}));
    // While pointer 1 is down a second press returns false, and neither the moves nor the release
    // of pointer 2 change the state.
    EXPECT_FALSE(drag.PointerDown(2, {1000, 1000}));
    drag.PointerMove(2, {1000, 0});  // not the driving pointer
    ExpectDirection(drag.Read(0).direction, {0, 0});
    drag.PointerUp(2, {1000, 0});
    EXPECT_TRUE(drag.Read(0).pressed);
    drag.PointerUp(1, {0, 0});
    EXPECT_EQ(drag.Read(0), JoystickState{});
    // A new press starts a new centre.
    ASSERT_TRUE(drag.PointerDown(2, {200, 200}));
    // 50 below the new centre (200, 200) gives -0.5. Measured from the old centre (0, 0) it would
    // have been (0.8, 0.6).
    drag.PointerMove(2, {200, 150});
    ExpectDirection(drag.Read(0).direction, {0, -0.5f});
}

TEST(PointerDragSource, CancelReleasesAndBadRadiusFallsBack) {
    // The capture has to exist before the source is built, or the warning about the radius 0 would
    // be missed.
    LogCapture log;
    PointerDragSource bad(0);
    EXPECT_EQ(bad.MaxRadius(), PointerDragSource::kDefaultRadius);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Joystick radius"));
    bad.PointerDown(1, {0, 0});
    bad.Cancel();
    EXPECT_FALSE(bad.Read(0).pressed);
    // Pointer 1 no longer drives after Cancel(), so a late move of the same finger does not bring
    // the press back.
    bad.PointerMove(1, {50, 0});
    EXPECT_EQ(bad.Read(0), JoystickState{});
}

// ---- Keyboard --------------------------------------------------------------------------------

TEST(KeyboardSource, KeysGiveNormalisedDirections) {
    struct Case {
        std::vector<Key> held;
        Vector2 expected;
        bool pressed;
    };
    // 1 / sqrt(2), the share of each axis in a diagonal of length 1.
    const float d = 0.70710678f;
    const Case cases[] = {
        {{}, {0, 0}, false},
        {{Key::W}, {0, 1}, true},
        {{Key::Up}, {0, 1}, true},
        {{Key::S}, {0, -1}, true},
        {{Key::Down}, {0, -1}, true},
        {{Key::A}, {-1, 0}, true},
        {{Key::Left}, {-1, 0}, true},
        {{Key::D}, {1, 0}, true},
        {{Key::Right}, {1, 0}, true},
        {{Key::W, Key::D}, {d, d}, true},  // diagonal has length 1
        {{Key::Down, Key::Left}, {-d, -d}, true},
        {{Key::W, Key::Up}, {0, 1}, true},  // the same way twice is not faster
        {{Key::A, Key::D}, {0, 0}, true},   // opposite keys cancel, stick still pressed
        {{Key::W, Key::A, Key::D}, {0, 1}, true},
    };
    for (const Case& c : cases) {
        // Keys stay held until released, so each case starts from a source of its own.
        KeyboardSource keys;
        for (Key k : c.held) keys.KeyDown(k);
        JoystickState s = keys.Read(0);
        EXPECT_EQ(s.pressed, c.pressed);
        ExpectDirection(s.direction, c.expected);
    }
}

TEST(KeyboardSource, ReleasingOneKeyKeepsTheOther) {
    KeyboardSource keys;
    keys.KeyDown(Key::W);
    keys.KeyDown(Key::Right);
    keys.KeyUp(Key::W);
    // The direction is worked out from the keys still held: the diagonal becomes a full (1, 0),
    // not the 0.707 that Right contributed before.
    ExpectDirection(keys.Read(0).direction, {1, 0});
    keys.ReleaseAll();
    EXPECT_EQ(keys.Read(0), JoystickState{});
}

// ---- Script ----------------------------------------------------------------------------------

TEST(ScriptSource, StepsFollowEachOtherInTime) {
    ScriptSource script;
    // Counted from the first read at 10, the steps begin at 10, 10.5, 10.75 and 11, and the last
    // ends at 12. These durations are exact in binary, so reads right on a boundary are not
    // blurred by rounding.
    script.Hold({1, 0}, 0.5);
    script.Press(0.25);
    script.Release(0.25);
    script.Hold({0, 3}, 1.0);  // shortened to length 1

    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(script.Read(10.0), (JoystickState{{1, 0}, true}));  // the script starts here
    EXPECT_EQ(script.Read(10.49), (JoystickState{{1, 0}, true}));
    EXPECT_EQ(script.Read(10.5), (JoystickState{{0, 0}, true}));  // a step ends where the next begins
    EXPECT_EQ(script.Read(10.74), (JoystickState{{0, 0}, true}));
    EXPECT_EQ(script.Read(10.75), JoystickState{});
    JoystickState last = script.Read(11.0);
    EXPECT_TRUE(last.pressed);
    ExpectDirection(last.direction, {0, 1});
    // The running step counts as remaining until a read at or after its end.
    EXPECT_EQ(script.RemainingSteps(), 1u);
    EXPECT_EQ(script.Read(12.0), JoystickState{});
    EXPECT_TRUE(script.IsIdle());
}

TEST(ScriptSource, HugeDirectionsKeepTheirHeadingAtLengthOne) {
    ScriptSource script;
    // Squaring 1e20 overflows a float, and in the next step even the length itself, about 4.2e38,
    // is beyond its range. A plain division by the magnitude would lose the heading.
    script.Hold({1e20f, 0}, 1.0);
    script.Hold({-3e38f, 3e38f}, 1.0);
    ExpectDirection(script.Read(0.0).direction, {1, 0});
    ExpectDirection(script.Read(1.5).direction, {-0.70710678f, 0.70710678f});
}

TEST(ScriptSource, ReadsThatSkipStepsDoNotShiftLaterOnes) {
    ScriptSource script;
    script.Hold({0, 1}, 0.1);
    script.Hold({0, -1}, 0.1);
    script.Hold({1, 0}, 0.1);
    // This read matters for its time, not its result: it starts the script at 0.
    script.Read(0);
    // One late read jumps over the second step; the third still starts at 0.2.
    EXPECT_EQ(script.Read(0.25), (JoystickState{{1, 0}, true}));
    EXPECT_EQ(script.Read(0.3), JoystickState{});
}

TEST(ScriptSource, StepsAppendedWhenIdleStartAtTheNextRead) {
    ScriptSource script;
    script.Press(1);
    script.Read(0);
    EXPECT_EQ(script.Read(5), JoystickState{});
    script.Hold({-1, 0}, 1);
    // The new step runs from 7 to 8. Had it begun at the old end, 1, or at the idle read, 5, it
    // would already be over here.
    EXPECT_EQ(script.Read(7), (JoystickState{{-1, 0}, true}));
    EXPECT_EQ(script.Read(7.99), (JoystickState{{-1, 0}, true}));
    EXPECT_EQ(script.Read(8), JoystickState{});
}

TEST(ScriptSource, RefusesNegativeDurationsAndSkipsEmptyOnes) {
    LogCapture log;
    ScriptSource script;
    script.Hold({1, 0}, -1);
    script.Hold({1, 0}, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Joystick script step of -1.000000 seconds refused"), 1);
    // Neither the refused nor the empty step is queued, so the script is idle before the first
    // read.
    EXPECT_TRUE(script.IsIdle());
    // A released step has no direction, whatever it was given.
    script.Append({1, {1, 0}, false});
    EXPECT_EQ(script.Read(0), JoystickState{});
    // A released step reads just like an idle script but still takes up its second in the queue.
    EXPECT_EQ(script.RemainingSteps(), 1u);
}

// ---- The joystick control --------------------------------------------------------------------

TEST(Joystick, FirstPressedSourceDrivesTheStick) {
    // No frame is stepped in this test: the joystick asks its sources when it is queried, so every
    // event shows at once.
    SceneHarness h(0.02f);
    Joystick* joystick = h.GetScene().CreateGameObject("Joystick")->AddComponent<Joystick>();
    auto drag = std::make_shared<PointerDragSource>(100);
    auto keys = std::make_shared<KeyboardSource>();
    joystick->AddSource(drag);
    joystick->AddSource(keys);

    EXPECT_FALSE(joystick->isJoystickActive());
    EXPECT_EQ(joystick->Direction(), Vector2());
    keys->KeyDown(Key::A);
    EXPECT_TRUE(joystick->isJoystickActive());
    ExpectDirection(joystick->Direction(), {-1, 0});
    // The pointer comes first in the list, so it wins while pressed, even without moving.
    drag->PointerDown(1, {0, 0});
    EXPECT_TRUE(joystick->isJoystickActive());
    ExpectDirection(joystick->Direction(), {0, 0});
    drag->PointerMove(1, {0, 50});
    ExpectDirection(joystick->Direction(), {0, 0.5f});
    drag->PointerUp(1, {0, 50});
    // Key A was held all along, so the stick falls back to it as soon as the pointer lifts.
    ExpectDirection(joystick->Direction(), {-1, 0});
    // The test's own pointer keeps the source alive with A still down, so it is the removal that
    // frees the stick.
    joystick->RemoveSource(keys.get());
    EXPECT_FALSE(joystick->isJoystickActive());
    EXPECT_EQ(joystick->SourceCount(), 1u);
}

TEST(Joystick, ScriptRunsOnSceneTime) {
    SceneHarness h(0.1f);
    Joystick* joystick = h.GetScene().CreateGameObject("Joystick")->AddComponent<Joystick>();
    auto script = std::make_shared<ScriptSource>();
    joystick->AddSource(script);
    // 0.35 lies between two frames, 0.3 and 0.4, so rounding in the summed frame times cannot
    // decide the result.
    script->Hold({0, 1}, 0.35);
    EXPECT_TRUE(joystick->isJoystickActive());  // starts at scene time 0
    h.StepFrames(3);                            // 0.3 s
    EXPECT_TRUE(joystick->isJoystickActive());
    h.Step();  // 0.4 s
    EXPECT_FALSE(joystick->isJoystickActive());
    // The scene's time scale slows the script down with the game.
    h.GetScene().GetTime().timeScale = 0.5f;
    script->Hold({1, 0}, 0.1);
    // This query also starts the new step, at 0.4. At half speed two frames add 0.05 each, and it
    // ends at 0.5.
    EXPECT_TRUE(joystick->isJoystickActive());
    h.Step();  // 0.05 s of game time
    EXPECT_TRUE(joystick->isJoystickActive());
    h.Step();
    EXPECT_FALSE(joystick->isJoystickActive());
}
