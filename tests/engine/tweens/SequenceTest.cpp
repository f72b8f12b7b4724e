/*
 * Checks how a sequence lays tweens, pauses and callbacks on one timeline and plays them. The
 * tests build a sequence, advance the scene in quarter-second frames or the manager by one long
 * frame, then compare probe values and the recorded order of events. The helper tweens are linear,
 * so a value reads directly as time spent in the tween. Later tests cover loops, nesting, easing
 * of the whole timeline, kills and the changes a sequence refuses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/base/LogCapture.h"

using namespace engine;
using ::testing::ElementsAre;
using tweentest::Probe;
using tweentest::TweenFixture;

namespace {

// Tweens from X and Y belong to the manager and run on their own until a sequence takes them, so a
// test that steps a frame before appending one hands over a started tween.
class Sequences : public TweenFixture {
protected:
    // Linear tweens of x and y from 0 to 1 over one second each.
    std::shared_ptr<Tweener> X(float end = 1, float duration = 1) { return Linear(x, end, duration); }
    std::shared_ptr<Tweener> Y(float end = 1, float duration = 1) { return Linear(y, end, duration); }
    Probe x, y;
    Probe log;  // events of the sequence
};

}  // namespace

TEST_F(Sequences, AppendPlaysOneAfterTheOther) {
    auto s = Tweens::Sequence()->Append(X())->Append(Y());
    EXPECT_EQ(s->Duration(), 2.0f);
    // A frame is 0.25 s, so this is 0.5 s: halfway through x, with y not reached.
    Frames(2);
    EXPECT_EQ(x.value, 0.5f);
    EXPECT_EQ(y.value, 0.0f);
    Frames(4);
    EXPECT_EQ(x.value, 1.0f);
    EXPECT_EQ(y.value, 0.5f);
    Frames(2);
    EXPECT_EQ(y.value, 1.0f);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(Sequences, JoinRunsWithThePreviousAndInsertAtItsTime) {
    Probe z;
    // Join places y at the start of x, not at its end, so x covers 0 to 1 s, y 0 to 2 s and z 0.5
    // to 1.5 s. The latest end, 2 s, is the duration.
    auto s = Tweens::Sequence()->Append(X())->Join(Y(2, 2))->Insert(0.5f, Linear(z, 1, 1));
    EXPECT_EQ(s->Duration(), 2.0f);
    Step();
    EXPECT_EQ(x.value, 0.25f);
    // y travels 2 units in 2 s, so it moves at the same rate as x.
    EXPECT_EQ(y.value, 0.25f);
    EXPECT_EQ(z.value, 0.0f);
    Step();
    // At 0.5 s z has only just been reached, so no time has passed inside it yet.
    EXPECT_EQ(z.value, 0.0f);
    Step();
    EXPECT_EQ(z.value, 0.25f);
    EXPECT_EQ(y.value, 0.75f);
}

TEST_F(Sequences, IntervalsMoveLaterTweensAndPrependShiftsEverything) {
    auto s = Tweens::Sequence()->Append(X())->AppendInterval(1)->Append(Y())->PrependInterval(0.5f);
    // The pause in front moves what was already placed: x runs from 0.5 to 1.5 s, the second pause
    // to 2.5 s, and y to 3.5 s.
    EXPECT_EQ(s->Duration(), 3.5f);
    Frames(2);
    EXPECT_EQ(x.value, 0.0f) << "x starts after the prepended pause";
    Step();
    EXPECT_EQ(x.value, 0.25f);
    Frames(7);  // 2.5 s: the pause after x ends here
    EXPECT_EQ(x.value, 1.0f);
    EXPECT_EQ(y.value, 0.0f);
    Step();
    EXPECT_EQ(y.value, 0.25f);
}

TEST_F(Sequences, PrependPlaysFirst) {
    // Prepending y, one second long, pushes x from 0 to 1 s out to 1 to 2 s. The returned handle
    // is dropped, yet the sequence still plays.
    Tweens::Sequence()->Append(X())->Prepend(Y());
    Frames(2);
    EXPECT_EQ(y.value, 0.5f);
    EXPECT_EQ(x.value, 0.0f);
    Frames(4);
    EXPECT_EQ(x.value, 0.5f);
}

TEST_F(Sequences, CallbacksRunAtTheirTimeInTheOrderAdded) {
    // Start an effect, run the action after a pause, stop the effect: both at 1 s, in order.
    auto s = Tweens::Sequence()
                 ->AppendCallback(log.Record("effect on"))
                 ->AppendInterval(1)
                 ->AppendCallback(log.Record("action"))
                 ->AppendCallback(log.Record("effect off"))
                 ->InsertCallback(0.5f, log.Record("half"))
                 ->OnComplete(log.Record("complete"));
    // A callback placed at time 0 runs in the first frame, not when the sequence is built.
    Step();
    EXPECT_THAT(log.events, ElementsAre("effect on"));
    Step();
    EXPECT_THAT(log.events, ElementsAre("effect on", "half"));
    Step();
    EXPECT_EQ(log.events.size(), 2u);
    Step();
    // Three callbacks share the 1 s mark: the two appended ones keep the order in which they were
    // added, and the sequence's own completion comes after them.
    EXPECT_THAT(log.events, ElementsAre("effect on", "half", "action", "effect off", "complete"));
    EXPECT_FALSE(s->IsActive());
}

TEST_F(Sequences, NestedTweensStartWhenReachedAndRunTheirOwnActionsInTimelineOrder) {
    auto first = X(1)->OnStart(log.Record("first start"))->OnComplete(log.Record("first complete"));
    // Both tweens drive x. This one must read its start value when the timeline reaches it, not
    // when it is appended.
    auto second = X(3)->OnStart(log.Record("second start"))->OnComplete(log.Record("second complete"));
    Tweens::Sequence()->Append(first)->AppendCallback(log.Record("between"))->Append(second);
    // A single frame crosses the end of the first tween, the callback and half of the second: 1 +
    // (3 - 1) * 0.5 = 2. A start value read at append time would be 0 and give 1.5.
    manager().Update(1.5f, 1.5f);
    EXPECT_EQ(x.value, 2.0f) << "the second move starts where the first ended";
    EXPECT_THAT(log.events, ElementsAre("first start", "first complete", "between", "second start"));
    manager().Update(10, 10);
    EXPECT_EQ(x.value, 3.0f);
    EXPECT_EQ(log.events.back(), "second complete");
}

TEST_F(Sequences, ZeroLengthStepsAtTheStartApplyInTheFirstFrame) {
    // A station grows out of the floor: scale to 0 at once, then to 1, then a callback.
    Transform& t = NewTransform();
    auto s = Tweens::Sequence()
                 ->Append(Tweens::Scale(t, 0.0f, 0))
                 ->Append(Tweens::Scale(t, 1.0f, 1.0f)->SetEase(Ease::Linear))
                 ->AppendCallback(log.Record("effect"));
    EXPECT_EQ(s->Duration(), 1.0f);
    Step();
    // A quarter of the way from 0 to 1, which shows that the zero-length scale was applied before
    // the second tween read its start, within the same frame.
    EXPECT_EQ(t.LocalScale(), (Vector3{0.25f, 0.25f, 0.25f}));
    Frames(3);
    EXPECT_EQ(t.LocalScale(), Vector3::One());
    EXPECT_THAT(log.events, ElementsAre("effect"));
}

TEST_F(Sequences, NestedTweensAreDrivenByTheSequenceOnly) {
    auto tween = X();
    auto s = Tweens::Sequence()->Append(tween);
    // Appending takes the tween off the manager's own list; otherwise it would be advanced twice
    // per frame.
    EXPECT_EQ(manager().ActiveCount(), 1u) << "only the sequence runs on its own";
    EXPECT_TRUE(tween->IsNested());
    s->Pause();
    Frames(2);
    EXPECT_EQ(x.value, 0.0f) << "the manager does not advance the nested tween by itself";
    s->Play();
    Frames(2);
    EXPECT_EQ(x.value, 0.5f);
}

TEST_F(Sequences, RestartLoopsRewindAndReplayWithTheStartValuesOfTheFirstLoop) {
    auto s = Tweens::Sequence()
                 ->AppendCallback(log.Record("begin"))
                 ->Append(X())
                 ->Append(Y())
                 ->SetLoops(2, LoopType::Restart)
                 ->OnStepComplete(log.Record("loop"));
    // One loop lasts 2 s, or eight frames, so 1.75 s is three quarters into y.
    Frames(7);
    EXPECT_EQ(x.value, 1.0f);
    EXPECT_EQ(y.value, 0.75f);
    Frames(2);  // 2.25 s: the second loop, a quarter into x
    EXPECT_EQ(x.value, 0.25f);
    EXPECT_EQ(y.value, 0.0f) << "rewound to where it started";
    // The frame that crosses into the next loop plays the timeline first, then reports the loop.
    EXPECT_THAT(log.events, ElementsAre("begin", "begin", "loop"));
    // Sixteen frames in all, 4 s, which is the end of the second and last loop.
    Frames(7);
    EXPECT_EQ(y.value, 1.0f);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(Sequences, YoyoLoopsPlayTheTimelineBackwardsAndPassTheActionsAgain) {
    Tweens::Sequence()
        ->Append(X())
        ->InsertCallback(0.5f, log.Record("middle"))
        ->AppendCallback(log.Record("end"))
        ->SetLoops(2, LoopType::Yoyo);
    Frames(4);
    EXPECT_EQ(x.value, 1.0f);
    EXPECT_THAT(log.events, ElementsAre("middle", "end"));
    // At 1.25 s the timeline runs backwards from 1 s, so x is read at 0.75 s.
    Step();
    EXPECT_EQ(x.value, 0.75f);
    // The way back passes the 0.5 s mark at 1.5 s, which runs "middle" a second time.
    Frames(2);
    EXPECT_EQ(x.value, 0.25f);
    EXPECT_THAT(log.events, ElementsAre("middle", "end", "middle")) << "the turn does not run 'end' twice";
    Step();
    EXPECT_EQ(x.value, 0.0f);
}

TEST_F(Sequences, OneLongFrameAcrossLoopsRunsEveryLoopsActions) {
    Tweens::Sequence()
        ->AppendCallback(log.Record("begin"))
        ->Append(X())
        ->SetLoops(3)
        ->OnComplete(log.Record("complete"));
    // With loops of 1 s, 2.5 s enters three of them, at 0, 1 and 2 s, so "begin" runs three times
    // in one frame and x stands halfway through the third.
    manager().Update(2.5f, 2.5f);
    EXPECT_EQ(x.value, 0.5f);
    EXPECT_THAT(log.events, ElementsAre("begin", "begin", "begin"));
    manager().Update(2.5f, 2.5f);
    EXPECT_EQ(x.value, 1.0f);
    EXPECT_EQ(log.events.back(), "complete");
}

TEST_F(Sequences, ASequenceInsideASequence) {
    auto inner = Tweens::Sequence()->Append(X())->AppendCallback(log.Record("inner end"));
    auto outer = Tweens::Sequence()->AppendInterval(0.5f)->Append(inner)->Append(Y());
    // The inner sequence counts as one 1 s item: pause to 0.5 s, inner to 1.5 s, y to 2.5 s.
    EXPECT_EQ(outer->Duration(), 2.5f);
    Frames(4);
    EXPECT_EQ(x.value, 0.5f);
    Frames(2);
    EXPECT_THAT(log.events, ElementsAre("inner end"));
    Frames(2);
    EXPECT_EQ(y.value, 0.5f);
    EXPECT_EQ(manager().ActiveCount(), 1u);
}

TEST_F(Sequences, TheSequenceEaseBendsItsTimeline) {
    Tweens::Sequence()->Append(X())->SetEase(Ease::InQuad);
    // Half the time gives a timeline position of 0.5 * 0.5 = 0.25, and the linear tween inside is
    // evaluated there.
    Frames(2);
    EXPECT_EQ(x.value, 0.25f);
}

TEST_F(Sequences, KillStopsTheSequenceAndEverythingInside) {
    auto tween = X()->OnKill(log.Record("tween killed"));
    auto s =
        Tweens::Sequence()->Append(tween)->AppendCallback(log.Record("end"))->OnKill(log.Record("killed"));
    Step();
    s->Kill();
    Frames(8);
    EXPECT_EQ(x.value, 0.25f);
    // The nested tween's kill action runs before the sequence's own, and the "end" callback that
    // was not yet reached is dropped.
    EXPECT_THAT(log.events, ElementsAre("tween killed", "killed"));
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(Sequences, KillWithCompleteRunsTheRestAndEndsALoopingSequenceAtTheEndOfItsLoop) {
    // A hint loop: fade in, move, fade out, for ever; a hard stop completes the current loop.
    auto s = Tweens::Sequence()
                 ->Append(X())
                 ->AppendCallback(log.Record("half"))
                 ->Append(Y())
                 ->SetLoops(-1)
                 ->OnComplete(log.Record("complete"));
    Frames(9);  // second loop, 0.25 s in
    // An endless sequence has no last loop, so completing means finishing the current one. The
    // remaining stretch still plays: it passes the 1 s mark, which adds the second "half", and
    // takes y to its end.
    s->Kill(true);
    EXPECT_EQ(x.value, 1.0f);
    EXPECT_EQ(y.value, 1.0f);
    EXPECT_THAT(log.events, ElementsAre("half", "half", "complete"));
}

TEST_F(Sequences, ChangesThatCannotWorkAreRefusedWithAWarning) {
    LogCapture capture;
    auto started = X();
    Step();
    // The frame above started the tween while it ran on its own, so it is refused and the sequence
    // stays empty.
    auto s = Tweens::Sequence()->Append(started);
    EXPECT_EQ(s->Count(), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "A tween that has started cannot be added to a sequence."), 1);

    auto inOther = Y();
    Tweens::Sequence()->Append(inOther);
    s->Append(inOther);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "The tween is already in a sequence."), 1);

    s->Append(s);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "A sequence cannot contain itself."), 1);

    s->Append(nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "An empty tween cannot be added to a sequence."), 1);

    auto killed = Linear(log, 1, 1);
    killed->Kill();
    s->Append(killed);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "A killed tween cannot be added to a sequence."), 1);

    // No frame has run since s was made and the refused additions left it unchanged, so this
    // interval is accepted. The Step that follows starts s, which makes the next interval the
    // refused one.
    s->AppendInterval(1);
    Step();
    s->AppendInterval(1);
    EXPECT_EQ(capture.Count(LogLevel::Warning,
                            "A sequence that has started or is inside another sequence cannot be changed."),
              1);
    EXPECT_EQ(s->Duration(), 1.0f);

    Probe z;
    auto forever = Linear(z, 1, 1)->SetLoops(-1);
    auto other = Tweens::Sequence()->Append(forever);
    EXPECT_EQ(capture.Count(LogLevel::Warning,
                            "A tween inside a sequence cannot loop for ever; it plays its loop once."),
              1);
    // The endless loop is cut to one pass; an unlimited length would leave no end for the sequence
    // to place later items at.
    EXPECT_EQ(other->Duration(), 1.0f);

    inOther->Kill();
    EXPECT_EQ(capture.Count(LogLevel::Warning,
                            "A tween inside a sequence cannot be killed on its own; kill its sequence."),
              1);
    // The refusal leaves the tween alive, since its life belongs to the sequence that holds it.
    EXPECT_TRUE(inOther->IsActive());
}

TEST_F(Sequences, DelayedCallRunsOnceAfterItsDelay) {
    auto call = Tweens::DelayedCall(0.5f, log.Record("called"));
    Step();
    EXPECT_TRUE(log.events.empty());
    // Two frames make up the 0.5 s; the call then ends like a finished tween.
    Step();
    EXPECT_THAT(log.events, ElementsAre("called"));
    EXPECT_FALSE(call->IsActive());
}
