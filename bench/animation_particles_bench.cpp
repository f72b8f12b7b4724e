// Animators and particle effects of a busy shop: every character's animator evaluated each frame,
// and the shop's effects emitting and simulating their particles.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;

namespace {

// Builds the one controller that all the animators share. States and parameters are tied together
// by name, so a string in a condition or transition must match the one given to AddParameter or
// AddState. A transition may name a state added later, as Idle does with Walk.
std::shared_ptr<AnimatorController> CharacterController() {
    using Mode = AnimatorConditionMode;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("MoveBlend", AnimatorParameterType::Float);
    c->AddParameter("IdleStateIndex", AnimatorParameterType::Int);
    c->AddParameter("IsTransfer", AnimatorParameterType::Bool);
    c->AddParameter("GreetingTrigger", AnimatorParameterType::Trigger);
    // Walk takes its speed from this parameter, so it starts at 1 instead of depending on a caller
    // to set it first.
    c->AddParameter("SpeedMultiplier", AnimatorParameterType::Float).defaultFloat = 1;
    AnimatorLayer& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 2).AddTransition("Walk").When("MoveBlend", Mode::Greater, 0.1f);
    AnimatorState& walk = base.AddState("Walk", 1);
    walk.speedParameter = "SpeedMultiplier";
    walk.AddTransition("Idle").When("MoveBlend", Mode::Less, 0.1f);
    // Greet has no condition for leaving; its exit time of 1 takes it back to Idle. The benchmark
    // sets neither GreetingTrigger nor IsTransfer.
    base.AddState("Greet", 0.5f, false).AddTransition("Idle").WithExitTime(1);
    base.AddAnyStateTransition("Greet").When("GreetingTrigger", Mode::If);
    AnimatorLayer& hand = c->AddLayer("HandLayer", 0);
    hand.AddState("Empty").AddTransition("Carry").When("IsTransfer", Mode::If);
    hand.AddState("Carry").AddTransition("Empty").When("IsTransfer", Mode::IfNot);
    return c;
}

// 200 characters whose parameters change every frame, as the player's and customers' do.
void BM_AnimatorsFrame(benchmark::State& state) {
    SceneHarness h(1.0f / 60.0f);
    h.GetScene().AddSystem<AnimationSystem>();
    auto controller = CharacterController();
    std::vector<Animator*> animators;
    for (int i = 0; i < 200; ++i) {
        auto* a = h.GetScene().CreateGameObject("Npc")->AddComponent<Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    // Hashed once, outside the timed loop, so the frames measure setting by id and not the hashing
    // of names.
    const int moveBlend = Animator::StringToHash("MoveBlend");
    const int speed = Animator::StringToHash("SpeedMultiplier");
    long frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < animators.size(); ++i) {
            // Each animator switches between 0 and 0.8, on either side of the 0.1 threshold, every
            // 90 frames. The index shifts the moment: animator 0 switches at frame 90, animator 10
            // at frame 80. Two or three of the 200 switch in any one frame, so the transitions are
            // spread out evenly.
            animators[i]->SetFloat(moveBlend, ((frame + static_cast<long>(i)) / 90) % 2 ? 0.8f : 0.0f);
            animators[i]->SetFloat(speed, 1.2f);
        }
        h.Step();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(animators.size()));
}
BENCHMARK(BM_AnimatorsFrame);

// 30 looping effects of 60 particles per second living 2 s: about 3,600 live particles.
void BM_ParticlesFrame(benchmark::State& state) {
    SceneHarness h(1.0f / 60.0f);
    h.GetScene().AddSystem<ParticleSystemUpdater>();
    std::vector<ParticleEffect*> effects;
    for (int i = 0; i < 30; ++i) {
        GameObject* o = h.GetScene().CreateGameObject("Fire");
        // Switched off until the settings below are written, so the effect does not become active
        // with its defaults.
        o->SetActive(false);
        auto* e = o->AddComponent<ParticleEffect>();
        ParticleEffectSettings& s = e->Settings();
        s.rateOverTime = 60;
        s.startLifetime = ParticleRange::Between(1.5f, 2.5f);
        s.startSpeed = ParticleRange::Between(0.5f, 1.5f);
        s.startSize = ParticleRange::Between(0.1f, 0.3f);
        s.gravityModifier = -0.05f;
        // Above what the emission can reach: 60 a second living at most 2.5 s gives 150, so the
        // cap does not cut the load.
        s.maxParticles = 200;
        o->SetActive(true);
        effects.push_back(e);
    }
    // 180 frames are 3 s, longer than the longest lifetime of 2.5 s, so particles already die as
    // fast as new ones come.
    h.StepFrames(180);  // reach the steady state
    for (auto _ : state) h.Step();
    // Counted once after the loop; the item total takes this number as typical of each timed
    // frame.
    int live = 0;
    for (ParticleEffect* e : effects) live += e->ParticleCount();
    state.counters["liveParticles"] = live;
    state.SetItemsProcessed(state.iterations() * live);
}
BENCHMARK(BM_ParticlesFrame);

}  // namespace
