#pragma once
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/assets/FactoryRegistry.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

class Animator;

// A script object attached to a state of an animator's state machine. The animator calls it when
// the state is entered, on every later frame the state stays current, and when the state is left.
//
// Behaviours come from code (Animator::AddBehaviour) or from the controller asset, which names a
// type registered in StateMachineBehaviourRegistry together with its fields. Every animator gets
// its own copies of the asset's behaviours, so a behaviour may keep per-animator state.
class StateMachineBehaviour : public Serializable {
public:
    // Settings read from the controller asset (and copied into each animator's instance).
    void Fields(FieldVisitor& visitor) override {}

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
};

// The behaviour types controller assets can name ("behaviours": [{"type": "Name", "fields": {}}]).
// Registered explicitly by the module that defines them, before assets are loaded.
class StateMachineBehaviourRegistry final : public FactoryRegistry<StateMachineBehaviour> {
public:
    static StateMachineBehaviourRegistry& Instance();

private:
    StateMachineBehaviourRegistry()
        : FactoryRegistry<StateMachineBehaviour>("State machine behaviour type") {}
};

}  // namespace engine
