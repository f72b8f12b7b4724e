/*
 * Steps a scene by quarter-second frames and checks what value tweens write through their setters,
 * when they call back and what progress they report. Tests build a tween on a Probe or on captured
 * locals, step the fixture or update the manager directly, then read the value, the recorded
 * events and the tween's own getters. Quarter seconds are exact in binary, so many results are
 * compared with plain equality. A tween moves during an update and not when it is created, so
 * changes made before the first step still count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "TweenTestSupport.h"

using namespace engine;
using ::testing::ElementsAre;
using tweentest::Probe;
using tweentest::TweenFixture;

namespace {
class ValueTweens : public TweenFixture {};
}  // namespace

TEST_F(ValueTweens, FloatFollowsItsEaseAtFixedFrames) {
    // Get and Set capture the probe's address, so it must stay where it is and outlive the steps
    // that drive its tween.
    Probe p;
    auto linear = Linear(p, 10, 1.0f);
    Probe q;
    auto byDefault = Tweens::To(q.Get(), q.Set(), 10, 1.0f);  // out-quadratic unless told
    Step();
    EXPECT_EQ(p.value, 2.5f);
    // Out-quadratic is 1 - (1 - t)^2: a quarter in gives 1 - 0.5625 = 0.4375 and halfway gives
    // 0.75, so this tween runs ahead of the linear one and still meets it at 10.
    EXPECT_EQ(q.value, 10 * 0.4375f);
    Step();
    EXPECT_EQ(p.value, 5.0f);
    EXPECT_EQ(q.value, 7.5f);
    Step();
    EXPECT_EQ(p.value, 7.5f);
    Step();
    EXPECT_EQ(p.value, 10.0f);
    EXPECT_EQ(q.value, 10.0f);
    EXPECT_TRUE(linear->IsComplete());
    EXPECT_FALSE(linear->IsActive()) << "a finished tween kills itself";
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(ValueTweens, ATweenEndingInsideAFrameLandsExactlyOnItsEndValue) {
    Probe p;
    p.value = 0.1f;
    int completions = 0;
    // Frames fall at 0.25, 0.5 and 0.75 s, none on the 0.6 s end. Neither 0.1f nor 0.3f is exact,
    // so start plus difference could round to a neighbour of the end value.
    Tweens::To(p.Get(), p.Set(), 0.3f, 0.6f)->SetEase(Ease::InOutSine)->OnComplete([&] { ++completions; });
    Step();
    Step();
    EXPECT_LT(p.value, 0.3f);
    EXPECT_EQ(completions, 0);
    Step();  // 0.75 s: past the end
    EXPECT_EQ(p.value, 0.3f);
    EXPECT_EQ(completions, 1);
    Step();
    EXPECT_EQ(completions, 1);
}

TEST_F(ValueTweens, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    Probe p;
    p.value = 1;
    auto t = Linear(p, 5, 1.0f)->SetDelay(0.5f)->OnStart(p.Record("start"));
    Step();
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_TRUE(p.events.empty());
    EXPECT_EQ(t->ElapsedPercentage(), 0.0f);
    p.value = 3;  // changed during the delay: the tween starts from here
    // The delay ends exactly on this frame with no time left to play, so the start callback runs
    // while the value stays at 3. The next quarter gives 3 + (5 - 3) * 0.25 = 3.5; a start read at
    // creation would give 2.
    Step();
    EXPECT_THAT(p.events, ElementsAre("start"));
    EXPECT_EQ(p.value, 3.0f);
    Step();
    EXPECT_EQ(p.value, 3.5f);
    EXPECT_EQ(t->ElapsedPercentage(), 0.25f);
}

TEST_F(ValueTweens, RelativeEndIsAnOffsetFromTheValueWhenTheTweenStarts) {
    Probe p;
    p.value = 3;
    Linear(p, 2, 1.0f)->SetRelative();
    p.value = 4;  // after creation, before the first update
    // The end becomes 4 + 2 = 6 and the first quarter adds 0.5. Reading the start at creation
    // would give 3.5 and 5 instead.
    Step();
    EXPECT_EQ(p.value, 4.5f);
    Frames(3);
    EXPECT_EQ(p.value, 6.0f);
}

TEST_F(ValueTweens, AxisConstraintWritesOneComponentAndLeavesTheOthersToOtherCode) {
    Probe p;
    p.vector = {1, 2, 3};
    Tweens::To(p.GetVector(), p.SetVector(), Vector3{100, 6, 100}, 1.0f)
        ->SetAxisConstraint(AxisConstraint::Y)
        ->SetEase(Ease::Linear);
    Step();
    EXPECT_EQ(p.vector, (Vector3{1, 3, 3}));
    // The setter replaces the whole vector, so x = 7 survives if the tween takes the other
    // components from the getter at write time and not from its start.
    p.vector.x = 7;  // someone else moves x meanwhile
    Frames(3);
    EXPECT_EQ(p.vector, (Vector3{7, 6, 3}));
}

TEST_F(ValueTweens, RelativeVectorOnOneAxisWithSnapping) {
    Probe p;
    p.vector = {0.5f, 1, 0};
    Tweens::To(p.GetVector(), p.SetVector(), Vector3{0, 0, 3}, 1.0f)
        ->SetAxisConstraint(AxisConstraint::Z)
        ->SetRelative()
        ->SetSnapping()
        ->SetEase(Ease::Linear);
    Step();
    EXPECT_EQ(p.vector, (Vector3{0.5f, 1, 1})) << "0.75 rounds to 1; x is not touched, so not rounded";
    Frames(3);
    EXPECT_EQ(p.vector, (Vector3{0.5f, 1, 3}));
}

TEST_F(ValueTweens, ColourAndRotationValues) {
    Color c{0, 0, 0, 1};
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 0}, 1.0f)->SetEase(Ease::Linear);
    Quaternion q = Quaternion::Identity();
    Tweens::To([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 90, 0), 1.0f)
        ->SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    Frames(2);
    EXPECT_EQ(q, Quaternion::Euler(0, 90, 0));
}

TEST_F(ValueTweens, UnscaledTweensIgnoreTheTimeScale) {
    Probe scaled, real;
    Linear(scaled, 1, 1.0f);
    Linear(real, 1, 1.0f)->SetUpdate(true);
    scene().GetTime().timeScale = 0;
    Frames(2);
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_EQ(real.value, 0.5f);
    // Doubling the scale makes the 0.25 s frame count as 0.5 s for the scaled tween, while the
    // unscaled one adds its plain 0.25 to 0.5.
    scene().GetTime().timeScale = 2;
    Step();
    EXPECT_EQ(scaled.value, 0.5f);
    EXPECT_EQ(real.value, 0.75f);
}

TEST_F(ValueTweens, ZeroDurationTweenSetsTheEndAtItsFirstUpdate) {
    Probe p;
    p.value = 1;
    auto t = Linear(p, 0, 0)->OnComplete(p.Record("complete"));
    EXPECT_EQ(p.value, 1.0f) << "nothing happens before the tween update";
    Step();
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_THAT(p.events, ElementsAre("complete"));
    EXPECT_EQ(t->ElapsedPercentage(), 1.0f);
}

// ---- Loops ---------------------------------------------------------------------------------------

struct LoopCase {
    LoopType type;
    int loops;
    float seconds;       // played so far (one loop lasts 1 s, values go 0 -> 10 linearly)
    float value;         // expected value
    float withLoops;     // ElapsedPercentage(true)
    float withoutLoops;  // ElapsedPercentage(false)
    int completedLoops;
};

class Loops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, ValueAndElapsedFractionAtATime) {
    const LoopCase& c = GetParam();
    Probe p;
    auto t = Linear(p, 10, 1.0f)->SetLoops(c.loops, c.type);
    for (float played = 0; played < c.seconds; played += 0.25f) Step();
    EXPECT_EQ(p.value, c.value);
    EXPECT_FLOAT_EQ(t->ElapsedPercentage(true), c.withLoops);
    EXPECT_EQ(t->ElapsedPercentage(false), c.withoutLoops);
    EXPECT_EQ(t->CompletedLoops(), c.completedLoops);
}

// At 1.25 s a yoyo is a quarter into the way back: 10 - 2.5 = 7.5. Incremental starts a loop where
// the last one ended, so 1.5 s gives 10 + 5 = 15. At the very end the current loop reports 1 and
// not 0, and three yoyo loops finish at 10 where two finish at 0. Endless loops have no total, so
// both fractions show the current loop.
INSTANTIATE_TEST_SUITE_P(AllKinds, Loops,
                         ::testing::Values(LoopCase{LoopType::Restart, 3, 0.5f, 5, 0.5f / 3, 0.5f, 0},
                                           LoopCase{LoopType::Restart, 3, 1.25f, 2.5f, 1.25f / 3, 0.25f, 1},
                                           LoopCase{LoopType::Restart, 3, 3.0f, 10, 1, 1, 3},
                                           LoopCase{LoopType::Yoyo, 2, 0.75f, 7.5f, 0.375f, 0.75f, 0},
                                           LoopCase{LoopType::Yoyo, 2, 1.25f, 7.5f, 0.625f, 0.25f, 1},
                                           LoopCase{LoopType::Yoyo, 2, 2.0f, 0, 1, 1, 2},
                                           LoopCase{LoopType::Yoyo, 3, 3.0f, 10, 1, 1, 3},
                                           LoopCase{LoopType::Incremental, 3, 1.5f, 15, 0.5f, 0.5f, 1},
                                           LoopCase{LoopType::Incremental, 3, 3.0f, 30, 1, 1, 3},
                                           LoopCase{LoopType::Restart, -1, 5.5f, 5, 0.5f, 0.5f, 5}));

TEST_F(ValueTweens, YoyoPlaysTheEaseBackwardsOnTheWayBack) {
    Probe p;
    Tweens::To(p.Get(), p.Set(), 1, 1.0f)->SetEase(Ease::OutQuad)->SetLoops(2, LoopType::Yoyo);
    Step();
    float up = p.value;  // out-quadratic at 0.25
    Frames(4);           // 1.25 s: 0.25 s into the way back
    EXPECT_EQ(up, 0.4375f);
    // The mirrored value is 1 - 0.0625 = 0.9375; easing the way back as a fresh out-quadratic
    // would give 1 - 0.4375 = 0.5625.
    EXPECT_EQ(p.value, EvaluateEase(Ease::OutQuad, 0.75f)) << "the way back mirrors the way up in time";
}

TEST_F(ValueTweens, OneLongFrameAcrossSeveralLoopsLandsWhereShortFramesWould) {
    Probe longFrame, shortFrames;
    auto a =
        Linear(longFrame, 10, 1.0f)->SetLoops(5, LoopType::Yoyo)->OnStepComplete(longFrame.Record("step"));
    auto b = Linear(shortFrames, 10, 1.0f)
                 ->SetLoops(5, LoopType::Yoyo)
                 ->OnStepComplete(shortFrames.Record("step"));
    // One manager updates both tweens, so b is paused while a takes the long frame, and a while b
    // takes the short ones.
    b->Pause();
    manager().Update(3.25f, 3.25f);  // straight to the manager: no cut of long frames
    a->Pause();
    b->Play();
    for (int i = 0; i < 13; ++i) manager().Update(0.25f, 0.25f);
    EXPECT_EQ(longFrame.value, 7.5f) << "loop 4 (backwards), a quarter in";
    EXPECT_EQ(shortFrames.value, longFrame.value);
    EXPECT_EQ(longFrame.Count("step"), 3);
    EXPECT_EQ(shortFrames.Count("step"), 3);
    EXPECT_FLOAT_EQ(a->ElapsedPercentage(), 0.65f);
    EXPECT_EQ(a->ElapsedPercentage(false), 0.25f);
    EXPECT_EQ(a->CompletedLoops(), 3);
}

TEST_F(ValueTweens, OneFramePastTheLastLoopFinishesWithEveryStepAndOneCompletion) {
    Probe p;
    Linear(p, 10, 0.5f)
        ->SetLoops(4, LoopType::Incremental)
        ->OnStepComplete(p.Record("step"))
        ->OnComplete(p.Record("complete"))
        ->OnKill(p.Record("kill"));
    // The loops last 2 s in total; the remaining 98 s must not add steps or value. Four loops of
    // 10 give 40.
    manager().Update(100, 100);
    EXPECT_EQ(p.value, 40.0f);
    EXPECT_THAT(p.events, ElementsAre("step", "step", "step", "step", "complete", "kill"));
}

TEST_F(ValueTweens, InfiniteLoopsRunUntilKilledAndCompleteAtTheEndOfTheCurrentLoop) {
    Probe p;
    auto t = Linear(p, 10, 1.0f)->SetLoops(-1)->OnComplete(p.Record("complete"));
    manager().Update(1000.5f, 1000.5f);
    EXPECT_TRUE(t->IsActive());
    EXPECT_EQ(p.value, 5.0f);
    EXPECT_EQ(t->ElapsedPercentage(), 0.5f) << "a tween without end reports its current loop";
    EXPECT_TRUE(std::isinf(t->Duration()));
    // Kill(true) completes the tween first: the value moves to the end of the current loop and
    // OnComplete runs once, though the loops have no end of their own.
    t->Kill(true);
    EXPECT_EQ(p.value, 10.0f);
    EXPECT_THAT(p.events, ElementsAre("complete"));
    EXPECT_FALSE(t->IsActive());
}
