/*
 * Tests what callers see of an animator: its parameters, its layers and what survives disabling.
 * Values are set and read on an animator that uses the shop controller, and the log shows whether
 * a call was accepted. Wrong calls are expected to warn and leave all values as they were, rather
 * than to fail hard. Tests that look at states step the harness after changing a parameter,
 * because a transition is taken during a frame and not by the setter.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/animation/AnimationTestSupport.h"

namespace engine::animation_test {
namespace {

using AnimatorParameterTest = AnimationTest;

TEST_F(AnimatorParameterTest, EachTypeStartsAtItsDefaultAndKeepsWhatIsSetByNameOrId) {
    Animator* a = MakeAnimator(shop);
    EXPECT_EQ(a->GetFloat("MoveBlend"), 0.0f);
    EXPECT_EQ(a->GetFloat("SpeedMultiplier"), 1.0f);
    EXPECT_EQ(a->GetInteger("IdleStateIndex"), 0);
    EXPECT_FALSE(a->GetBool("IsTransfer"));
    EXPECT_FALSE(a->IsTriggerSet("GreetingTrigger"));

    const int moveBlend = Animator::StringToHash("MoveBlend");
    const int idleIndex = Animator::StringToHash("IdleStateIndex");
    const int isTransfer = Animator::StringToHash("IsTransfer");
    const int greeting = Animator::StringToHash("GreetingTrigger");

    // Writing by name and reading by id, then the other way round, shows that both reach the same
    // value.
    a->SetFloat("MoveBlend", 0.5f);
    EXPECT_EQ(a->GetFloat(moveBlend), 0.5f);
    a->SetFloat(moveBlend, 0.25f);
    EXPECT_EQ(a->GetFloat("MoveBlend"), 0.25f);
    a->SetInteger(idleIndex, 1);
    EXPECT_EQ(a->GetInteger("IdleStateIndex"), 1);
    a->SetBool("IsTransfer", true);
    EXPECT_TRUE(a->GetBool(isTransfer));
    a->SetTrigger(greeting);
    EXPECT_TRUE(a->IsTriggerSet("GreetingTrigger"));
    // No frame runs between setting and resetting, so no transition can use up the trigger in the
    // meantime.
    a->ResetTrigger("GreetingTrigger");
    EXPECT_FALSE(a->IsTriggerSet(greeting));
    EXPECT_TRUE(a->HasParameter("MoveBlend"));
    // Names are case-sensitive, so this spelling is a different parameter.
    EXPECT_FALSE(a->HasParameter("moveblend"));
    EXPECT_EQ(harness.GetLog().Size(), 0u);
}

TEST_F(AnimatorParameterTest, UnknownOrMistypedParameterWarnsNamingItAndChangesNothing) {
    struct Case {
        const char* call;
        std::function<void(Animator&)> act;
        std::string warning;
    };
    // Hashing the name makes it known, so the warning can quote it even though no such parameter
    // exists. The id 12345 in the next case was never hashed and can only be shown as a number.
    const int missing = Animator::StringToHash("Missing");
    const std::vector<Case> cases = {
        {"SetFloat unknown name", [](Animator& a) { a.SetFloat("MoveBlnd", 1); },
         "Animator \"Player\": parameter \"MoveBlnd\" does not exist"},
        {"SetInteger unknown id of a hashed name", [missing](Animator& a) { a.SetInteger(missing, 3); },
         "Animator \"Player\": parameter \"Missing\" does not exist"},
        {"SetBool id never hashed", [](Animator& a) { a.SetBool(12345, true); },
         "Animator \"Player\": parameter with id 12345 does not exist"},
        {"SetBool on a float", [](Animator& a) { a.SetBool("MoveBlend", true); },
         "Animator \"Player\": parameter \"MoveBlend\" is of type Float, not Bool"},
        {"SetTrigger on a bool", [](Animator& a) { a.SetTrigger("IsTransfer"); },
         "Animator \"Player\": parameter \"IsTransfer\" is of type Bool, not Trigger"},
        {"SetFloat on an int", [](Animator& a) { a.SetFloat("IdleStateIndex", 2); },
         "Animator \"Player\": parameter \"IdleStateIndex\" is of type Int, not Float"},
        {"GetInteger on a float", [](Animator& a) { EXPECT_EQ(a.GetInteger("SpeedMultiplier"), 0); },
         "Animator \"Player\": parameter \"SpeedMultiplier\" is of type Float, not Int"},
        {"ResetTrigger unknown", [](Animator& a) { a.ResetTrigger("Greeting"); },
         "Animator \"Player\": parameter \"Greeting\" does not exist"},
        {"GetBool unknown", [](Animator& a) { EXPECT_FALSE(a.GetBool("IsMove")); },
         "Animator \"Player\": parameter \"IsMove\" does not exist"},
    };
    // One animator takes all the wrong calls, so the checks after the loop cover their combined
    // effect.
    Animator* a = MakeAnimator(shop);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The capture lives for one case. Together the two checks below demand exactly one
        // message, and that it is the expected one.
        LogCapture log;
        c.act(*a);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
        EXPECT_EQ(log.Size(), 1u);
    }
    // Reading through valid names must add no warnings. The values are the defaults, for example 0
    // and not 2 for IdleStateIndex, so none of the rejected setters stored anything.
    LogCapture quiet;
    EXPECT_EQ(a->GetFloat("MoveBlend"), 0.0f);
    EXPECT_EQ(a->GetFloat("SpeedMultiplier"), 1.0f);
    EXPECT_EQ(a->GetInteger("IdleStateIndex"), 0);
    EXPECT_FALSE(a->GetBool("IsTransfer"));
    EXPECT_FALSE(a->IsTriggerSet("GreetingTrigger"));
    EXPECT_EQ(quiet.Size(), 0u);
}

TEST_F(AnimatorParameterTest, AnAnimatorWithoutControllerSaysSoAndStandsStill) {
    // MakeAnimator is avoided here because it would assign a controller.
    Animator* a = harness.GetScene().CreateGameObject("Bare")->AddComponent<Animator>();
    a->SetFloat("MoveBlend", 1);
    EXPECT_EQ(harness.GetLog().Count(LogLevel::Warning, "Animator \"Bare\" has no controller"), 1);
    EXPECT_EQ(a->GetLayerIndex("Base Layer"), -1);
    EXPECT_EQ(a->LayerCount(), 0);
    harness.StepFrames(3);
    // Without layers there is no current state, so the query returns an info with an empty name,
    // even after several frames.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).name.empty());
}

TEST_F(AnimatorParameterTest, LayersAreFoundByNameAndKeepClampedWeights) {
    Animator* a = MakeAnimator(shop);
    EXPECT_EQ(a->LayerCount(), 2);
    EXPECT_EQ(a->GetLayerIndex("Base Layer"), 0);
    EXPECT_EQ(a->GetLayerIndex("HandLayer"), 1);
    EXPECT_EQ(a->GetLayerIndex("handlayer"), -1);
    EXPECT_EQ(a->GetLayerName(1), "HandLayer");
    EXPECT_EQ(harness.GetLog().Size(), 0u) << "a missing layer name is -1, not a warning";

    const int hand = a->GetLayerIndex("HandLayer");
    // The starting weights come from the controller, which gives HandLayer 0, while the base layer
    // has 1.
    EXPECT_EQ(a->GetLayerWeight(hand), 0.0f);
    EXPECT_EQ(a->GetLayerWeight(0), 1.0f);
    a->SetLayerWeight(hand, 1);
    EXPECT_EQ(a->GetLayerWeight(hand), 1.0f);
    // Weights are limited to the range 0 to 1: 1.5 becomes 1 and -0.5 becomes 0, without a warning
    // being required.
    a->SetLayerWeight(hand, 1.5f);
    EXPECT_EQ(a->GetLayerWeight(hand), 1.0f);
    a->SetLayerWeight(hand, -0.5f);
    EXPECT_EQ(a->GetLayerWeight(hand), 0.0f);

    // With two layers the valid indices are 0 and 1, so these calls try the nearest index on
    // either side. Each one must warn once with its own number.
    a->SetLayerWeight(2, 1);
    a->SetLayerWeight(-1, 1);
    EXPECT_EQ(harness.GetLog().Count(LogLevel::Warning,
                                     "Animator \"Player\": layer index 2 is out of range (2 layers)"),
              1);
    EXPECT_EQ(harness.GetLog().Count(LogLevel::Warning,
                                     "Animator \"Player\": layer index -1 is out of range (2 layers)"),
              1);
}

TEST_F(AnimatorParameterTest, ALayerRunsItsOwnStateMachineWhateverItsWeight) {
    Animator* a = MakeAnimator(shop);
    harness.Step();
    EXPECT_EQ(StateOf(*a, 0), "Idle");
    EXPECT_EQ(StateOf(*a, 1), "Empty");
    // HandLayer has weight 0 throughout, yet its state machine follows the parameter. The base
    // layer does not test IsTransfer and stays in Idle.
    a->SetBool("IsTransfer", true);
    harness.Step();
    EXPECT_EQ(StateOf(*a, 1), "Carry");
    EXPECT_EQ(StateOf(*a, 0), "Idle");
    EXPECT_EQ(a->GetLayerWeight(1), 0.0f) << "states do not change weights";
    a->SetBool("IsTransfer", false);
    harness.Step();
    EXPECT_EQ(StateOf(*a, 1), "Empty");
}

TEST_F(AnimatorParameterTest, DisablingAndEnablingStartsOverUnlessTheStateIsKept) {
    Animator* a = MakeAnimator(shop);
    // The recorder is attached to Idle on this animator and not to the shared controller.
    a->AddBehaviour(0, "Idle", std::make_shared<RecorderBehaviour>("code"));
    harness.Step();
    a->SetFloat("MoveBlend", 1);
    a->SetLayerWeight(1, 1);
    harness.Step();
    ASSERT_EQ(StateOf(*a), "Walk");

    a->SetEnabled(false);
    harness.StepFrames(2);
    EXPECT_EQ(StateOf(*a), "Walk") << "a disabled animator stands still";
    a->SetEnabled(true);
    // Parameters and weights return to the controller's defaults as soon as the animator is
    // enabled, before any frame runs. The state is checked after a step, once Idle has been
    // entered again.
    EXPECT_EQ(a->GetFloat("MoveBlend"), 0.0f);
    EXPECT_EQ(a->GetLayerWeight(1), 0.0f);
    harness.Step();
    EXPECT_EQ(StateOf(*a), "Idle");
    // The second entry into Idle is the restart. Leaving Walk writes nothing because the recorder
    // is attached to Idle alone.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"code enter Idle", "code exit Idle", "code enter Idle"}))
        << "behaviours added in code stay with the animator";

    // From here on the same sequence must keep everything, so the animator is first brought back
    // to Walk.
    a->SetKeepStateOnDisable(true);
    a->SetFloat("MoveBlend", 1);
    harness.Step();
    // Deactivating the whole object has to follow the same rule as disabling the component. No
    // step runs before the checks, so Walk is the state that was kept and not one reached again.
    a->GetGameObject().SetActive(false);
    a->GetGameObject().SetActive(true);
    EXPECT_EQ(a->GetFloat("MoveBlend"), 1.0f);
    EXPECT_EQ(StateOf(*a), "Walk");
}

}  // namespace
}  // namespace engine::animation_test
