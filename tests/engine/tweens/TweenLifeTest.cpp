/*
 * Checks how long a tween lives and what may change it: its actions, kills, pauses, links to
 * objects, errors and the scene it runs in. Tests start tweens on probes, step quarter-second
 * frames and compare values, recorded events and the manager's count of active tweens. Much of the
 * weight lies on changes made from inside an action while the manager is in the middle of its
 * update, where creation order decides which tweens have already moved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "TweenTestSupport.h"
#include "engine/base/LogCapture.h"

using namespace engine;
using ::testing::ElementsAre;
using tweentest::Probe;
using tweentest::TweenFixture;

namespace {

class TweenLife : public TweenFixture {};

// Starts a tween from its Update in the first frame, before the frame's tween update.
struct Starter : Component {
    Probe* probe = nullptr;
    // Limits the component to one tween; a new one each frame would compete for the same probe.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        Tweens::To(probe->Get(), probe->Set(), 1, 1.0f)->SetEase(Ease::Linear);
    }
};

}  // namespace

// ---- Actions and kills ---------------------------------------------------------------------------

TEST_F(TweenLife, ActionsRunInLifeOrder) {
    Probe p;
    Linear(p, 1, 0.5f)
        ->OnStart(p.Record("start"))
        ->OnUpdate(p.Record("update"))
        ->OnComplete(p.Record("complete"))
        ->OnKill(p.Record("kill"));
    Frames(3);
    // The tween lasts two frames, so the third adds no event. The last update comes before the
    // completion, and the kill action follows on natural completion too.
    EXPECT_THAT(p.events, ElementsAre("start", "update", "update", "complete", "kill"));
}

TEST_F(TweenLife, KillWithoutCompleteLeavesTheValueWhereItIs) {
    Probe p;
    auto t = Linear(p, 1, 1)->OnComplete(p.Record("complete"))->OnKill(p.Record("kill"));
    Step();
    t->Kill();
    // A second kill does nothing, which is why "kill" is recorded once.
    t->Kill();
    Frames(4);
    EXPECT_EQ(p.value, 0.25f);
    EXPECT_THAT(p.events, ElementsAre("kill"));
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenLife, KillWithCompleteJumpsToTheEndEvenBeforeTheTweenStarted) {
    Probe p;
    p.value = 2;
    auto t = Linear(p, 3, 1)
                 ->SetRelative()
                 ->SetDelay(5)
                 ->OnStart(p.Record("start"))
                 ->OnComplete(p.Record("complete"));
    t->OnKill(p.Record("kill"));
    Step();
    // The 5 s delay is still running, so the kill starts the tween itself. It reads the start
    // value 2 and lands on 2 + 3 = 5, with the start action run before completion.
    t->Kill(true);
    EXPECT_EQ(p.value, 5.0f) << "started, so the relative end is read from the start value";
    EXPECT_THAT(p.events, ElementsAre("start", "complete", "kill"));
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenLife, KillingATweenDropsItsActionsSoHandlesInsideThemDoNotLeak) {
    Probe p;
    std::weak_ptr<Tween> weak;
    {
        auto t = Linear(p, 1, 1);
        // This makes a cycle: the tween owns the action and the action owns the tween. Only
        // dropping the actions on kill breaks it.
        t->OnUpdate([t] {});  // the action holds the tween's own handle
        weak = t;
        Step();
        t->Kill();
    }
    // By now the local handle is out of scope and the manager has had a frame to let go of its
    // own.
    Step();
    EXPECT_TRUE(weak.expired());
}

TEST_F(TweenLife, KillAllWithAndWithoutComplete) {
    Probe a, b;
    Linear(a, 1, 1);
    auto s = Tweens::Sequence()->Append(Linear(b, 1, 1));
    Step();
    // Completing also reaches b, which the manager does not hold directly but through its
    // sequence.
    manager().KillAll(true);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 1.0f);
    Probe c;
    Linear(c, 1, 1);
    manager().KillAll();
    Frames(2);
    // A plain KillAll before the first frame leaves the value untouched.
    EXPECT_EQ(c.value, 0.0f);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenLife, PauseAndPlay) {
    Probe p;
    auto t = Linear(p, 1, 1);
    Step();
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    Frames(4);
    EXPECT_EQ(p.value, 0.25f);
    t->Play();
    // The four paused frames do not count as elapsed time, so the tween moves on from 0.25 to 0.5.
    Step();
    EXPECT_EQ(p.value, 0.5f);
}

// ---- Links ---------------------------------------------------------------------------------------

TEST_F(TweenLife, ALinkedObjectsDestructionKillsTheTweenWithoutCompleting) {
    GameObject* coin = scene().CreateGameObject("Coin");
    Probe p;
    // The probe is not an engine object, so the link is the tween's only tie to the coin.
    auto t = Linear(p, 1, 1)->SetLink(coin)->OnComplete(p.Record("complete"))->OnKill(p.Record("kill"));
    Step();
    scene().Destroy(coin);
    Frames(4);
    EXPECT_EQ(p.value, 0.25f);
    EXPECT_THAT(p.events, ElementsAre("kill"));
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenLife, AnInactiveLinkedObjectPausesTheTweenUntilItIsActiveAgain) {
    GameObject* parent = scene().CreateGameObject("Parent");
    GameObject* hand = scene().CreateGameObject("Hand");
    hand->GetTransform().SetParent(&parent->GetTransform());
    Probe paused, running;
    auto t = Linear(paused, 1, 1)->SetLink(hand);
    // With KillOnDestroy, deactivation is ignored: this tween runs through all three frames to
    // 0.75 while the default link holds the other at 0.25.
    Linear(running, 1, 1)->SetLink(hand, LinkBehaviour::KillOnDestroy);
    Step();
    parent->SetActive(false);  // inactive in the hierarchy through its parent
    EXPECT_FALSE(t->IsPlaying());
    Frames(2);
    EXPECT_EQ(paused.value, 0.25f);
    EXPECT_EQ(running.value, 0.75f);
    parent->SetActive(true);
    Step();
    EXPECT_EQ(paused.value, 0.5f) << "carries on from where it waited";
    EXPECT_TRUE(t->IsPlaying());
}

TEST_F(TweenLife, ALinkedSequenceDiesWithItsObject) {
    GameObject* item = scene().CreateGameObject("Item");
    Probe p;
    auto inner = Linear(p, 1, 1);
    // Only the sequence carries the link; the nested tween dies because its sequence does.
    auto s = Tweens::Sequence()->Append(inner)->SetLink(item)->OnComplete(p.Record("complete"));
    Step();
    scene().DestroyImmediate(item);
    Step();
    EXPECT_FALSE(s->IsActive());
    EXPECT_FALSE(inner->IsActive());
    EXPECT_TRUE(p.events.empty());
}

// ---- Frame timing and changes made by actions -----------------------------------------------------

TEST_F(TweenLife, ATweenMadeBeforeTheTweenUpdateTakesThatFramesTime) {
    Probe p;
    scene().CreateGameObject("Starter")->AddComponent<Starter>()->probe = &p;
    Step();
    // A quarter, not 0: components update ahead of the tweens within a frame, so the new tween is
    // picked up at once.
    EXPECT_EQ(p.value, 0.25f);
}

TEST_F(TweenLife, TweensMadeByActionsStartMovingInTheNextFrame) {
    Probe a, b;
    std::shared_ptr<Tweener> made;
    // The action runs inside the tween update, so the tween it makes must wait for the next one
    // instead of receiving time from a frame already under way.
    Linear(a, 1, 0.25f)->OnComplete([&] { made = Linear(b, 1, 1); });
    Step();
    ASSERT_TRUE(made);
    EXPECT_EQ(b.value, 0.0f);
    EXPECT_FALSE(made->IsStarted());
    Step();
    EXPECT_EQ(b.value, 0.25f);
}

TEST_F(TweenLife, AnActionMayKillOtherTweensBeforeOrAfterItInTheSameFrame) {
    Probe before, killer, after;
    auto first = Linear(before, 1, 1);
    std::shared_ptr<Tweener> last;
    // Tweens update in the order they were made: first has moved by the time this runs, last has
    // not. The handle last is captured by reference because it is assigned further down, before
    // any frame runs.
    Linear(killer, 1, 1)->OnUpdate([&] {
        first->Kill();
        last->Kill();
    });
    last = Linear(after, 1, 1);
    Step();
    EXPECT_EQ(before.value, 0.25f) << "already moved this frame";
    EXPECT_EQ(after.value, 0.0f) << "killed before its turn";
    Step();
    EXPECT_EQ(before.value, 0.25f);
    EXPECT_EQ(killer.value, 0.5f);
    // The killer alone is left.
    EXPECT_EQ(manager().ActiveCount(), 1u);
}

TEST_F(TweenLife, AnActionMayKillItsOwnTweenOrEverything) {
    Probe self, other;
    std::shared_ptr<Tweener> t;
    // The handle is captured by reference, as it is still empty while the chain is being built.
    // Killing with completion from within the update must run the complete action once, not again
    // when the update returns.
    t = Linear(self, 1, 1)->OnUpdate([&] { t->Kill(true); })->OnComplete(self.Record("complete"));
    Probe z;
    Linear(z, 1, 1)->OnUpdate([&] { manager().KillAll(); });
    Linear(other, 1, 1);
    Step();
    EXPECT_EQ(self.value, 1.0f);
    EXPECT_THAT(self.events, ElementsAre("complete"));
    // The KillAll of the tween before it ran first, so this one never received any time.
    EXPECT_EQ(other.value, 0.0f);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenLife, AnActionMakingManyTweensIsSafe) {
    Probe p;
    // Sized once and not resized afterwards, so the probes stay in place while tweens write to
    // them.
    std::vector<Probe> probes(200);
    Linear(p, 1, 0.25f)->OnComplete([&] {
        // Adds 200 tweens while the manager is still going through its list, so that list has to
        // cope with growing mid-update.
        for (Probe& q : probes) Linear(q, 1, 1);
    });
    Frames(2);
    // All were made in the first frame and got one frame of time in the second.
    for (const Probe& q : probes) EXPECT_EQ(q.value, 0.25f);
    EXPECT_EQ(manager().ActiveCount(), 200u);
}

TEST_F(TweenLife, AThrowingActionEndsItsTweenWithAnErrorAndTheOthersRunOn) {
    LogCapture capture;
    Probe bad, good;
    auto t = Linear(bad, 1, 1)->OnUpdate([] { throw std::runtime_error("boom"); });
    Linear(good, 1, 1);
    // The exception must not leave the update, or the tween made after the throwing one would miss
    // its frame.
    Step();
    EXPECT_EQ(capture.Count(LogLevel::Error, "A tween action failed: boom"), 1);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(good.value, 0.25f);
}

TEST_F(TweenLife, AThrowingActionDuringKillWithCompleteIsReportedNotThrown) {
    LogCapture capture;
    Probe p;
    auto t = Linear(p, 1, 1)->OnComplete([] { throw std::runtime_error("late"); });
    // This kill is called directly and not from the manager's update, so it has to catch the
    // exception and log it itself.
    EXPECT_NO_THROW(t->Kill(true));
    EXPECT_EQ(capture.Count(LogLevel::Error, "A tween action failed: late"), 1);
    EXPECT_FALSE(t->IsActive());
    // The end value is written before the complete action runs, so the exception does not cost it.
    EXPECT_EQ(p.value, 1.0f);
}

TEST_F(TweenLife, WithoutAnySceneATweenComesBackKilledWithAnError) {
    LogCapture capture;
    Probe p;
    std::shared_ptr<Tweener> t;
    {
        // Making the harness takes the active role from the fixture's scene, and its destruction
        // does not give it back, so no scene is active afterwards although the fixture's still
        // exists.
        SceneHarness other;  // made last, so active; gone again at the end of the block
    }
    ASSERT_EQ(Scene::Active(), nullptr);
    // The factory returns a killed tween, not null, so callers may go on chaining without a check.
    t = Tweens::To(p.Get(), p.Set(), 1, 1)->OnComplete(p.Record("complete"));
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(
        capture.Count(LogLevel::Error, "A tween needs a scene to run in, and there is no active scene."), 1);
    // Gives the active role back to the fixture's scene.
    scene().MakeActive();
}

TEST_F(TweenLife, TweensOfTheGivenSceneRunThere) {
    SceneHarness other(0.25f);
    // The new harness became active when it was made. Switching back means that the scene passed
    // below, and not the active one, decides where the tween runs.
    scene().MakeActive();
    Probe p;
    Tweens::To(p.Get(), p.Set(), 1, 1, &other.GetScene())->SetEase(Ease::Linear);
    // Advances the fixture's scene only, so the tween gets no time until the other harness steps.
    Step();
    EXPECT_EQ(p.value, 0.0f);
    other.Step();
    EXPECT_EQ(p.value, 0.25f);
}
