/*
 * Drives animator state machines one frame at a time and checks which state each layer is in, what
 * its behaviours were told and what was logged. A test builds a small controller or takes the
 * fixture's shop one, gives it to an animator and steps once, which only enters the default state.
 * Parameters set after that are read by the next step, so one step takes at most one transition
 * per layer. RecorderBehaviour writes to the shared Journal(), which lets a test compare the order
 * of calls across behaviours and layers; tests with several phases clear it between them.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/animation/AnimationTestSupport.h"

namespace engine::animation_test {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;
using AnimatorStateMachineTest = AnimationTest;

// Each row gets a new controller and scene with one transition, A to B, that tests the parameter
// p. No value or state can carry over from one row to the next.
TEST_F(AnimatorStateMachineTest, ATransitionIsTakenExactlyWhenItsConditionHolds) {
    struct Case {
        const char* name;
        Type type;
        Mode mode;
        // Compared with p by Greater, Less, Equals and NotEqual. The If and IfNot rows test only
        // whether p is set and pass 0.
        float threshold;
        // Runs between the two steps, once A has been entered. The row for a trigger that is not
        // set passes an empty function, so p keeps its initial value.
        std::function<void(Animator&)> set;
        bool taken;
    };
    // Greater and Less are strict: p equal to the threshold (0.5, or 2 for an int) must leave the
    // machine in A. 0.5 has an exact float value, so those rows test real equality and not
    // rounding.
    const std::vector<Case> cases = {
        {"float greater, equal", Type::Float, Mode::Greater, 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); },
         false},
        {"float greater, above", Type::Float, Mode::Greater, 0.5f,
         [](Animator& a) { a.SetFloat("p", 0.51f); }, true},
        {"float less, below", Type::Float, Mode::Less, 0.5f, [](Animator& a) { a.SetFloat("p", 0.49f); },
         true},
        {"float less, equal", Type::Float, Mode::Less, 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); },
         false},
        {"int greater, above", Type::Int, Mode::Greater, 2, [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int greater, equal", Type::Int, Mode::Greater, 2, [](Animator& a) { a.SetInteger("p", 2); }, false},
        {"int less, below", Type::Int, Mode::Less, 2, [](Animator& a) { a.SetInteger("p", 1); }, true},
        {"int equals, same", Type::Int, Mode::Equals, 3, [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int equals, other", Type::Int, Mode::Equals, 3, [](Animator& a) { a.SetInteger("p", 4); }, false},
        {"int not equal, same", Type::Int, Mode::NotEqual, 3, [](Animator& a) { a.SetInteger("p", 3); },
         false},
        {"int not equal, other", Type::Int, Mode::NotEqual, 3, [](Animator& a) { a.SetInteger("p", 4); },
         true},
        {"bool if, true", Type::Bool, Mode::If, 0, [](Animator& a) { a.SetBool("p", true); }, true},
        {"bool if, false", Type::Bool, Mode::If, 0, [](Animator& a) { a.SetBool("p", false); }, false},
        {"bool if not, false", Type::Bool, Mode::IfNot, 0, [](Animator& a) { a.SetBool("p", false); }, true},
        {"bool if not, true", Type::Bool, Mode::IfNot, 0, [](Animator& a) { a.SetBool("p", true); }, false},
        {"trigger set", Type::Trigger, Mode::If, 0, [](Animator& a) { a.SetTrigger("p"); }, true},
        {"trigger not set", Type::Trigger, Mode::If, 0, [](Animator&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = std::make_shared<AnimatorController>();
        controller->AddParameter("p", c.type);
        AnimatorLayer& layer = controller->AddLayer("Base Layer");
        // B is named here before it is added on the next line, so a transition's target may be
        // declared later than the transition.
        layer.AddState("A").AddTransition("B").When("p", c.mode, c.threshold);
        layer.AddState("B");
        SceneHarness h(0.1f);
        // The animators are evaluated by this system; in a scene without it the steps would leave
        // the state empty.
        h.GetScene().AddSystem<AnimationSystem>();
        auto* a = h.GetScene().CreateGameObject("Npc")->AddComponent<Animator>();
        a->SetController(controller);
        // This step only enters A. Setting p before it would mix up entering the default state
        // with taking the transition.
        h.Step();
        ASSERT_EQ(StateOf(*a), "A");
        c.set(*a);
        h.Step();
        EXPECT_EQ(StateOf(*a), c.taken ? "B" : "A");
        // Holds for the rows that stay in A too: a condition that fails is normal and must not log
        // anything.
        EXPECT_EQ(h.GetLog().Size(), 0u);
    }
}

TEST_F(AnimatorStateMachineTest, EveryConditionOfATransitionMustHold) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("IsMove", Type::Bool);
    controller->AddParameter("MoveBlend", Type::Float);
    AnimatorLayer& layer = controller->AddLayer("Base Layer");
    // Chained When calls add conditions to the same transition, and they are joined by "and".
    layer.AddState("Idle")
        .AddTransition("Run")
        .When("IsMove", Mode::If)
        .When("MoveBlend", Mode::Greater, 0.5f);
    layer.AddState("Run");
    Animator* a = MakeAnimator(controller);
    harness.Step();
    // MoveBlend has not been set yet, so only the first of the two conditions holds and the
    // machine has to stay.
    a->SetBool("IsMove", true);
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Idle");
    a->SetFloat("MoveBlend", 0.8f);
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Run");
}

TEST_F(AnimatorStateMachineTest, TheDefaultStateIsEnteredAtTheFirstEvaluationAndStatesChainFromThere) {
    Animator* a = MakeAnimator(shop);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).name.empty())
        << "nothing is entered before the first frame";
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Idle");
    a->SetFloat("MoveBlend", 0.5f);
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Walk");
    // A step with unchanged parameters must keep Walk; this catches a machine that falls back or
    // moves on by itself.
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Walk");
    a->SetFloat("MoveBlend", 0);
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Idle");
}

TEST_F(AnimatorStateMachineTest, ATriggerMovesTheMachineOnceAndIsConsumedByThatTransition) {
    Animator* a = MakeAnimator(shop);
    // Records entry and exit, so a second greeting that began and ended between two state checks
    // would still show up.
    auto greet = std::make_shared<RecorderBehaviour>("greet");
    a->AddBehaviour(0, "Greet", greet);
    harness.Step();
    a->SetTrigger("GreetingTrigger");
    a->SetTrigger("GreetingTrigger");  // a trigger is set or not; it does not count
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Greet");
    EXPECT_FALSE(a->IsTriggerSet("GreetingTrigger"));
    // The step before entered Greet at time 0. Six steps of 0.1 s cover the 0.5 s clip with one to
    // spare.
    harness.StepFrames(6);  // the one-shot greeting (0.5 s) ends and returns to Idle
    EXPECT_EQ(StateOf(*a), "Idle");
    // If the second SetTrigger had been counted, the machine would greet again during these ten
    // frames.
    harness.StepFrames(10);
    EXPECT_EQ(StateOf(*a), "Idle");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"greet enter Greet", "greet exit Greet"}));

    // A trigger reset before the animator saw it moves nothing.
    a->SetTrigger("GreetingTrigger");
    a->ResetTrigger("GreetingTrigger");
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Idle");
}

TEST_F(AnimatorStateMachineTest, ATriggerNoTransitionTestsYetWaitsUntilOneDoes) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Open", Type::Bool);
    controller->AddParameter("Wave", Type::Trigger);
    AnimatorLayer& layer = controller->AddLayer("Base Layer");
    // The transition out of Closed tests only Open, so a Wave set in this state is not consumed by
    // being evaluated there.
    layer.AddState("Closed").AddTransition("Opened").When("Open", Mode::If);
    layer.AddState("Opened").AddTransition("Waving").When("Wave", Mode::If);
    layer.AddState("Waving");
    Animator* a = MakeAnimator(controller);
    harness.Step();
    a->SetTrigger("Wave");
    harness.StepFrames(3);
    EXPECT_TRUE(a->IsTriggerSet("Wave"));
    a->SetBool("Open", true);
    // Wave is already set, yet this step stops at Opened: a layer takes one transition per step,
    // and Opened tests Wave on the next one.
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Opened");
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Waving");
    EXPECT_FALSE(a->IsTriggerSet("Wave"));
}

TEST_F(AnimatorStateMachineTest, AnyStateTransitionsComeFirstAndReenterOnlyWhenAllowed) {
    Animator* a = MakeAnimator(shop);
    harness.Step();
    // Idle -> Walk and any state -> Greet both hold: any state wins.
    a->SetFloat("MoveBlend", 1);
    a->SetTrigger("GreetingTrigger");
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Greet");
    // From Walk as well.
    harness.StepFrames(6);
    // MoveBlend is still 1, so once the greeting has returned to Idle the machine goes on to Walk.
    harness.Step();
    ASSERT_EQ(StateOf(*a), "Walk");
    a->SetTrigger("GreetingTrigger");
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Greet");

    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf ? "can transition to self" : "cannot transition to self");
        // Entries from the part above or from the previous round would spoil the count below.
        Journal().clear();
        auto controller = std::make_shared<AnimatorController>();
        controller->AddParameter("Hurt", Type::Bool);
        AnimatorLayer& layer = controller->AddLayer("Base Layer");
        layer.AddState("Idle");
        layer.AddState("Hit");
        // Hurt is a bool, which a transition does not consume, so the condition holds again on
        // every later step. A trigger would allow one entry only and hide the difference between
        // the two settings.
        layer.AddAnyStateTransition("Hit").When("Hurt", Mode::If).canTransitionToSelf = toSelf;
        Animator* b = MakeAnimator(controller, "Npc");
        b->AddBehaviour(0, "Hit", std::make_shared<RecorderBehaviour>("hit"));
        harness.Step();
        b->SetBool("Hurt", true);
        // With toSelf each of the four steps enters Hit again, which gives 4 entries. Without it
        // the first step enters Hit and the other three stay there, which gives 1.
        harness.StepFrames(4);
        size_t entries = 0;
        // The comparison adds 1 for a matching line and 0 otherwise, so exit lines are not
        // counted.
        for (const std::string& line : Journal()) entries += line == "hit enter Hit";
        EXPECT_EQ(entries, toSelf ? 4u : 1u);
    }
}

// Three layers run side by side on 1 s clips, so normalized time equals the seconds since entry.
// The exit times 0.55, 0.95 and 1.25 lie between two 0.1 s steps, so rounding in the summed time
// cannot move a transition to another frame.
TEST_F(AnimatorStateMachineTest, ExitTimesWaitForThePointInTheClip) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Go", Type::Bool);
    AnimatorLayer& looping = controller->AddLayer("Looping");
    looping.AddState("Loop", 1.0f, true).AddTransition("Next").When("Go", Mode::If).WithExitTime(0.55f);
    looping.AddState("Next");
    AnimatorLayer& once = controller->AddLayer("Once");
    // With no condition the exit time alone decides: 0.9 is still short of 0.95, and the step to
    // 1.0 passes it.
    once.AddState("Clip", 1.0f, false).AddTransition("After").WithExitTime(0.95f);
    once.AddState("After");
    AnimatorLayer& late = controller->AddLayer("Late");
    // An exit time above 1 is measured against the total time and not the time within the current
    // loop.
    late.AddState("Long", 1.0f, true).AddTransition("Done").When("Go", Mode::If).WithExitTime(1.25f);
    late.AddState("Done");

    Animator* a = MakeAnimator(controller);
    harness.Step();         // all layers enter, time 0
    harness.StepFrames(7);  // 0.7: the loop passed 0.55 while Go was false
    EXPECT_EQ(StateOf(*a, 0), "Loop");
    EXPECT_EQ(StateOf(*a, 2), "Long");
    harness.StepFrames(2);  // 0.9
    EXPECT_EQ(StateOf(*a, 1), "Clip");
    harness.Step();  // 1.0
    EXPECT_EQ(StateOf(*a, 1), "After")
        << "a transition with only an exit time fires when the clip gets there";

    // Go is first tested by the following step, at 1.1. The loop is then 0.1 into its second round
    // and has to reach 0.55 again.
    a->SetBool("Go", true);  // at 1.0
    harness.StepFrames(2);   // 1.2: below 1.25, and the loop waits for 1.55
    EXPECT_EQ(StateOf(*a, 0), "Loop");
    EXPECT_EQ(StateOf(*a, 2), "Long");
    harness.Step();  // 1.3
    EXPECT_EQ(StateOf(*a, 2), "Done") << "an exit time from 1 on holds once reached";
    EXPECT_EQ(StateOf(*a, 0), "Loop");
    // The second round stands at 0.5 here, just below the exit time. The next step goes from 1.5
    // to 1.6 and so passes 1.55.
    harness.StepFrames(2);  // 1.5
    EXPECT_EQ(StateOf(*a, 0), "Loop");
    harness.Step();  // 1.6
    EXPECT_EQ(StateOf(*a, 0), "Next") << "below 1 on a loop, the exit time comes back once per loop";
}

TEST_F(AnimatorStateMachineTest, BehavioursAreCalledOncePerEntryAssetOnesFirstThenInTheOrderAdded) {
    // The entry goes into the controller's own state, while the behaviours added below belong to
    // this one animator. The test relies on Idle being the first state of the first layer.
    AnimatorState& idle = shop->Layers()[0].states[0];
    idle.behaviours.push_back(
        AnimatorBehaviourEntry{"RecorderBehaviour", std::make_shared<RecorderBehaviour>("asset")});
    Animator* a = MakeAnimator(shop);
    ASSERT_TRUE(a->AddBehaviour(0, "Idle", std::make_shared<RecorderBehaviour>("code1")));
    ASSERT_TRUE(a->AddBehaviour(0, "Idle", std::make_shared<RecorderBehaviour>("code2")));
    // Layer 1 does not enter Carry until IsTransfer is set, so "hand" must be missing from the
    // first journal check.
    ASSERT_TRUE(a->AddBehaviour(1, "Carry", std::make_shared<RecorderBehaviour>("hand")));

    harness.Step();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"asset enter Idle", "code1 enter Idle", "code2 enter Idle"}));
    harness.StepFrames(3);
    EXPECT_EQ(Journal().size(), 3u) << "staying in a state enters nothing";
    // The step that enters a state does not count as an update: four steps have run, but only
    // three updates.
    EXPECT_EQ(a->GetBehaviour<RecorderBehaviour>()->updates, 3) << "one update per frame in the state";

    Journal().clear();
    a->SetFloat("MoveBlend", 1);
    a->SetBool("IsTransfer", true);
    // Both layers change in this one step. Layer 0 leaves Idle and writes its exits first, then
    // layer 1 enters Carry; the journal marks that layer with "@1". Walk has no recorder, so its
    // entry leaves no line.
    harness.Step();
    a->SetFloat("MoveBlend", 0);
    harness.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"asset exit Idle", "code1 exit Idle", "code2 exit Idle",
                                                   "hand enter Carry @1", "asset enter Idle",
                                                   "code1 enter Idle", "code2 enter Idle"}));
}

TEST_F(AnimatorStateMachineTest, AddingABehaviourToAStateThatDoesNotExistIsRefused) {
    Animator* a = MakeAnimator(shop);
    EXPECT_FALSE(a->AddBehaviour(0, "Rn", std::make_shared<RecorderBehaviour>()));
    EXPECT_FALSE(a->AddBehaviour(5, "Idle", std::make_shared<RecorderBehaviour>()));
    EXPECT_FALSE(a->AddBehaviour(0, "Idle", nullptr));
    // One warning for each refused call, in call order. Each names the animator's object and the
    // reason: unknown state, layer out of range, null behaviour.
    EXPECT_EQ(harness.GetLog().Texts(LogLevel::Warning),
              (std::vector<std::string>{"Animator \"Player\": layer \"Base Layer\" has no state \"Rn\"",
                                        "Animator \"Player\": layer index 5 is out of range (2 layers)",
                                        "Animator \"Player\": AddBehaviour without a behaviour"}));
}

TEST_F(AnimatorStateMachineTest, BehavioursMaySetParametersWhileTheyAreCalled) {
    AnimatorState& idle = shop->Layers()[0].states[0];
    auto prototype = std::make_shared<IdleVariantBehaviour>();
    prototype->idleAnimationsAmount = 1;  // always variant 0, whatever is drawn
    idle.behaviours.push_back(AnimatorBehaviourEntry{"IdleVariantBehaviour", prototype});
    Animator* a = MakeAnimator(shop);
    // A value the behaviour cannot choose with one variant, so the 0 read after the step must have
    // been written during entry.
    a->SetInteger("IdleStateIndex", 7);
    harness.Step();
    EXPECT_EQ(a->GetInteger("IdleStateIndex"), 0);
    EXPECT_TRUE(prototype->calledBy.empty()) << "the asset's prototype is copied, never called";
    ASSERT_NE(a->GetBehaviour<IdleVariantBehaviour>(), nullptr);
    // Exactly one call, made with this animator, and recorded in the animator's own copy.
    EXPECT_EQ(a->GetBehaviour<IdleVariantBehaviour>()->calledBy, std::vector<const Animator*>{a});
}

TEST_F(AnimatorStateMachineTest, NormalizedTimeAdvancesWithTheStateTheParameterAndTheAnimatorSpeeds) {
    Animator* a = MakeAnimator(shop);
    harness.Step();
    // The step above entered Idle at time 0, so only these four count.
    harness.StepFrames(4);  // Idle is 2 s long: 0.4 s is 0.2
    AnimatorStateInfo idle = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(idle.IsName("Idle"));
    EXPECT_EQ(idle.nameHash, Animator::StringToHash("Idle"));
    EXPECT_NEAR(idle.normalizedTime, 0.2f, 1e-5f);
    EXPECT_EQ(idle.length, 2.0f);

    a->SetFloat("MoveBlend", 1);
    // Enters Walk at time 0 before the speeds change, so all eight steps below run at the new
    // speed.
    harness.Step();
    a->SetFloat("SpeedMultiplier", 3);
    a->SetSpeed(0.5f);
    harness.StepFrames(8);  // 8 × 0.1 s × 3 × 0.5 over 1 s = 1.2
    AnimatorStateInfo walk = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(walk.IsName("Walk"));
    EXPECT_NEAR(walk.normalizedTime, 1.2f, 1e-4f);
    // On a looping clip Progress drops the completed rounds: 1.2 becomes 0.2.
    EXPECT_NEAR(walk.Progress(), 0.2f, 1e-4f);
    // The reported speed already contains both factors: 3 × 0.5.
    EXPECT_FLOAT_EQ(walk.speed, 1.5f);
    EXPECT_TRUE(walk.loop);

    // Built by hand, without an animator. At normalized time 1.7 a looping clip would report 0.7,
    // while a one-shot clip stops at 1.
    AnimatorStateInfo oneShot{"Greet", 0, 1.7f, 0.5f, 1, false};
    EXPECT_EQ(oneShot.Progress(), 1.0f) << "a one-shot clip holds its last pose";
}

TEST_F(AnimatorStateMachineTest, PlaySwitchesAtTheNextEvaluationWithExitAndEntry) {
    Animator* a = MakeAnimator(shop);
    a->AddBehaviour(0, "Idle", std::make_shared<RecorderBehaviour>("idle"));
    a->AddBehaviour(0, "Greet", std::make_shared<RecorderBehaviour>("greet"));
    harness.Step();
    // Play only leaves a request. The state stays Idle until the next step, which calls the exit
    // before the entry.
    a->Play("Greet");
    EXPECT_EQ(StateOf(*a), "Idle");
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Greet");
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"idle enter Idle", "idle exit Idle", "greet enter Greet"}));
    // An unknown name is reported during the call itself; no step is needed.
    a->Play("Gret");
    EXPECT_EQ(harness.GetLog().Count(LogLevel::Warning,
                                     "Animator \"Player\": layer \"Base Layer\" has no state \"Gret\""),
              1);
}

TEST_F(AnimatorStateMachineTest, AnimatorsEnabledBeforeTheSystemJoinAtItsFirstUpdate) {
    // Uses its own harness because the scene has to start without an AnimationSystem.
    SceneHarness h(0.1f);
    auto* early = h.GetScene().CreateGameObject("Early")->AddComponent<Animator>();
    early->SetController(shop);
    h.Step();
    EXPECT_TRUE(early->GetCurrentAnimatorStateInfo(0).name.empty()) << "no system, no evaluation";
    auto* system = h.GetScene().AddSystem<AnimationSystem>();
    auto* late = h.GetScene().CreateGameObject("Late")->AddComponent<Animator>();
    late->SetController(shop);
    auto* disabled = h.GetScene().CreateGameObject("Disabled")->AddComponent<Animator>();
    disabled->SetController(shop);
    disabled->SetEnabled(false);
    h.Step();
    EXPECT_EQ(StateOf(*early), "Idle");
    EXPECT_EQ(StateOf(*late), "Idle");
    EXPECT_TRUE(disabled->GetCurrentAnimatorStateInfo(0).name.empty());
    // Counts early and late. The disabled animator is neither evaluated nor counted, although it
    // has a controller.
    EXPECT_EQ(system->AnimatorCount(), 2u);
    h.GetScene().Destroy(&late->GetGameObject());
    // The count is read after a step, so that the destruction requested above has been carried
    // out.
    h.Step();
    EXPECT_EQ(system->AnimatorCount(), 1u);
}

TEST_F(AnimatorStateMachineTest, ABehaviourMayDestroyItsAnimatorWhileItIsCalled) {
    // Destroys the animator's object from inside the callback, while the system is still in the
    // middle of evaluating it.
    struct Destroyer : StateMachineBehaviour {
        void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
            animator.GetScene().DestroyImmediate(&animator.GetGameObject());
        }
    };
    Animator* a = MakeAnimator(shop);
    a->AddBehaviour(0, "Idle", std::make_shared<Destroyer>());
    // Gives the system another animator to go on with after the first one disappears, and is the
    // one left in the count.
    MakeAnimator(shop, "Other");
    harness.Step();
    // A second step shows that the system no longer reaches the destroyed animator. The pointer a
    // dangles since the first step and must not be used here.
    harness.Step();
    EXPECT_EQ(harness.GetScene().GetSystem<AnimationSystem>()->AnimatorCount(), 1u);
}

}  // namespace
}  // namespace engine::animation_test
