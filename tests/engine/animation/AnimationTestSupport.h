/*
 * Supplies the animation tests with a ready controller, a scene that runs the animation system,
 * and behaviours that leave evidence of being called. The fixture registers the behaviours and
 * empties the shared journal before a test body runs. A test then creates an animator, changes its
 * parameters, steps the harness and reads the resulting state or the journal.
 */
#pragma once
// A small shop-like controller and recording behaviours shared by the animation tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationRegistration.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

namespace engine::animation_test {

// Entries and exits of every RecorderBehaviour, in call order ("code1 enter Idle").
inline std::vector<std::string>& Journal() {
    // One list serves all files that include this header and lives until the program ends, so the
    // fixture has to clear it for each test.
    static std::vector<std::string> entries;
    return entries;
}

class RecorderBehaviour : public StateMachineBehaviour {
public:
    RecorderBehaviour() = default;
    explicit RecorderBehaviour(std::string name) : tag(std::move(name)) {}

    // Stays "asset" unless the constructor or a file's fields set another tag.
    std::string tag = "asset";
    int updates = 0;

    void Fields(FieldVisitor& v) override { v.Field("tag", tag); }
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
        // The base layer gets no suffix, while an entry on layer 1 ends in " @1".
        Journal().push_back(tag + " enter " + std::string(info.name) +
                            (layer > 0 ? " @" + std::to_string(layer) : ""));
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int layer) override {
        Journal().push_back(tag + " exit " + std::string(info.name) +
                            (layer > 0 ? " @" + std::to_string(layer) : ""));
    }
};

// Like the characters' idle bridge: on entry, draws one of `idleAnimationsAmount` idle variants.
class IdleVariantBehaviour : public StateMachineBehaviour {
public:
    int idleAnimationsAmount = 2;
    // Non-owning pointers, used to check that an instance serves a single animator.
    std::vector<const Animator*> calledBy;

    void Fields(FieldVisitor& v) override { v.Field("idleAnimationsAmount", idleAnimationsAmount); }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        calledBy.push_back(&animator);
        // The upper bound is excluded for integers: an amount of 3 draws 0, 1 or 2.
        animator.SetInteger("IdleStateIndex", animator.GetScene().GetRandom().Range(0, idleAnimationsAmount));
    }
};

// Runs again for every test although the registry is shared by the process, so repeating it must
// do no harm.
inline void RegisterTestBehaviours() {
    RegisterAnimationTypes();
    StateMachineBehaviourRegistry::Instance().Register<RecorderBehaviour>("RecorderBehaviour");
    StateMachineBehaviourRegistry::Instance().Register<IdleVariantBehaviour>("IdleVariantBehaviour");
}

// Base Layer: Idle (2 s) <-> Walk (1 s, sped up by "SpeedMultiplier") on "MoveBlend"; any state
// goes to the one-shot Greet (0.5 s) on "GreetingTrigger", which returns to Idle when it ends.
// HandLayer (weight 0): Empty <-> Carry on "IsTransfer".
inline std::shared_ptr<AnimatorController> MakeShopController() {
    using Mode = AnimatorConditionMode;
    auto c = std::make_shared<AnimatorController>();
    c->SetName("Shop");
    c->AddParameter("MoveBlend", AnimatorParameterType::Float);
    c->AddParameter("IdleStateIndex", AnimatorParameterType::Int);
    c->AddParameter("IsTransfer", AnimatorParameterType::Bool);
    c->AddParameter("GreetingTrigger", AnimatorParameterType::Trigger);
    // AddParameter returns the new parameter, so its default can be set here. The value 1 leaves
    // Walk at its normal speed.
    c->AddParameter("SpeedMultiplier", AnimatorParameterType::Float).defaultFloat = 1;

    AnimatorLayer& base = c->AddLayer("Base Layer");
    // Walk is named before it is added, so destinations are names that are looked up later. Idle
    // comes first and is therefore where the layer starts.
    base.AddState("Idle", 2.0f).AddTransition("Walk").When("MoveBlend", Mode::Greater, 0.1f);
    // This reference is last used before the next state is added, and the layer's before the next
    // layer is added, so nothing depends on references surviving growth.
    AnimatorState& walk = base.AddState("Walk", 1.0f);
    walk.speedParameter = "SpeedMultiplier";
    walk.AddTransition("Idle").When("MoveBlend", Mode::Less, 0.1f);
    // The exit time counts in lengths of the state, so 1.0 means after one full run of 0.5 s.
    base.AddState("Greet", 0.5f, false).AddTransition("Idle").WithExitTime(1.0f);
    base.AddAnyStateTransition("Greet").When("GreetingTrigger", Mode::If);

    AnimatorLayer& hand = c->AddLayer("HandLayer", 0.0f);
    hand.AddState("Empty").AddTransition("Carry").When("IsTransfer", Mode::If);
    hand.AddState("Carry").AddTransition("Empty").When("IsTransfer", Mode::IfNot);
    return c;
}

inline std::string StateOf(Animator& animator, int layer = 0) {
    return std::string(animator.GetCurrentAnimatorStateInfo(layer).name);
}

class AnimationTest : public ::testing::Test {
protected:
    // The members already exist here, so the shop controller is built before the behaviours are
    // registered, which works because it uses none.
    AnimationTest() {
        RegisterTestBehaviours();
        Journal().clear();
        harness.GetScene().AddSystem<AnimationSystem>();
    }

    // The scene owns the animator, so the caller must not delete it. Expected warnings quote the
    // default name "Player".
    Animator* MakeAnimator(std::shared_ptr<AnimatorController> controller, std::string name = "Player") {
        auto* animator = harness.GetScene().CreateGameObject(std::move(name))->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        return animator;
    }

    // Each step advances the scene by 0.1 s, and the timing sums in the tests rest on this.
    SceneHarness harness{0.1f};
    std::shared_ptr<AnimatorController> shop = MakeShopController();
};

}  // namespace engine::animation_test
