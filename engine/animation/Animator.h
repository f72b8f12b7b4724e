#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationSystem;

// Runs an AnimatorController's state machines for one scene object: parameter values, one current
// state per layer with its normalized time, layer weights, and the behaviours of the states.
//
// The scene's AnimationSystem evaluates every enabled animator once a frame, after the
// components' Update, the routines and the tweens, so parameters set anywhere during a frame take
// effect in that frame. Evaluation of one layer: the first frame after enabling enters the
// default state; later frames advance the current state by the frame's scaled delta, then take at
// most one transition (any-state transitions first, then the state's own, each list in order).
// Entering a state calls its behaviours' OnStateEnter (asset behaviours first, then those added
// in code, each in order); leaving calls OnStateExit; a frame without a transition calls
// OnStateUpdate.
//
// Parameters are found by name or by id (StringToHash). A name the controller does not define,
// or a call of the wrong type, logs one warning naming the parameter and changes nothing (Get
// calls then return 0 / false).
//
// When it is disabled (also by deactivating its object) and enabled again it starts over: default
// parameter values, default layer weights, the default states entered anew — unless
// keepStateOnDisable is set. Its behaviour instances live as long as its controller stays.
class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    void Fields(FieldVisitor& visitor) override;

    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<AnimatorController> controller);
    AnimatorController* Controller() const { return controller_.Get(); }

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    bool KeepStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // ---- Parameters ----
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name);
    float GetFloat(int id);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name);
    int GetInteger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name);
    bool GetBool(int id);
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool IsTriggerSet(std::string_view name);
    bool IsTriggerSet(int id);
    // Without a warning: whether the controller defines a parameter of that name.
    bool HasParameter(std::string_view name);

    // ---- Layers ----
    int LayerCount();
    // -1 when there is no layer of that name.
    int GetLayerIndex(std::string_view name);
    std::string GetLayerName(int layerIndex);
    // Weights are clamped to [0, 1]; a renderer blends the layers with them.
    void SetLayerWeight(int layerIndex, float weight);
    float GetLayerWeight(int layerIndex);

    // ---- States ----
    // The layer's current state; an empty info (no name) before the first evaluation or for a
    // layer index out of range.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex);
    // Switches the layer to the state at its next evaluation (with the exit and entry calls).
    void Play(std::string_view stateName, int layerIndex = 0);

    // Attaches a behaviour to a state of this animator (kept until the controller changes).
    // False, with a warning, for an unknown layer or state or a null behaviour.
    bool AddBehaviour(int layerIndex, std::string_view stateName,
                      std::shared_ptr<StateMachineBehaviour> behaviour);
    // The first behaviour of type T on any state; null when there is none.
    template <typename T>
    T* GetBehaviour() {
        Bind();
        for (const auto& list : behaviours_)
            for (const auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // Back to the default parameter values, layer weights and states (entered at the next
    // evaluation).
    void Rebind();

    // One evaluation step; the AnimationSystem calls it every frame with the scaled delta.
    void Evaluate(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct ParameterValue {
        float floatValue = 0;
        int intValue = 0;
        bool boolValue = false;  // bools and triggers
    };
    struct LayerRuntime {
        int state = -1;    // -1: not entered yet
        int pending = -1;  // state asked for by Play
        float normalizedTime = 0;
        float weight = 1;
    };
    using Compiled = CompiledAnimatorController;

    // Follows the controller field and recompiled controllers; false when there is nothing to run.
    bool Bind();
    void ResetRuntime();
    std::string Describe() const;
    // Index of the parameter, or -1 after a warning (unknown, or not of `type`).
    int Parameter(int hash, std::string_view name, AnimatorParameterType type, bool triggerAsBool = false);
    std::string NameForMessage(int hash, std::string_view name) const;
    bool ValidLayer(int layerIndex);

    void EvaluateLayer(int layerIndex, float deltaTime);
    const Compiled::Transition* ChooseTransition(int layerIndex, float previousTime, float time) const;
    bool ConditionsHold(const Compiled::Transition& transition) const;
    void ChangeState(int layerIndex, int state);
    enum class Call { Enter, Update, Exit };
    void CallBehaviours(int layerIndex, Call call);
    float EffectiveSpeed(const Compiled::State& state) const;

    AssetRef<AnimatorController> controller_;
    float speed_ = 1;
    bool keepStateOnDisable_ = false;

    AnimatorController* boundController_ = nullptr;
    std::shared_ptr<const Compiled> compiled_;
    std::vector<ParameterValue> parameters_;
    std::vector<LayerRuntime> layers_;
    std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours_;  // by global state index
    bool evaluating_ = false;
    bool enabledBefore_ = false;

    AnimationSystem* system_ = nullptr;
    int systemIndex_ = -1;
};

}  // namespace engine
