/*
 * Plays the compiled tables of a controller for one object. Bind fetches those tables and rebuilds
 * the parameter, layer and behaviour lists, which run parallel to them, so an index found in the
 * tables is also valid in the lists. Public calls go through Bind first and then read or write
 * these lists. Evaluate walks the layers: EvaluateLayer advances the time, ChooseTransition picks
 * a way out, and ChangeState and CallBehaviours notify the behaviours. While this runs the tables
 * stay fixed, and a new controller is taken up at the end.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorHash.h"
#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/JsonText.h"

namespace engine {
namespace {

using Compiled = CompiledAnimatorController;

// Whether the state has played far enough for a transition with an exit time, on the frame that
// moved its normalized time from `previous` to `time`.
bool ExitTimeReached(const Compiled::Transition& t, bool loop, float previous, float time) {
    // Without an exit time the play position does not hold the transition back; its conditions
    // alone decide.
    if (!t.hasExitTime) return true;
    const float e = t.exitTime;
    if (loop && e < 1) {
        // Once per loop: the first point k + e (k = 0, 1, ...) after `previous`.
        float next = std::floor(previous - e) + 1 + e;
        // The point lies strictly after the previous time, so one that was hit exactly does not
        // count again on the next frame. With e = 0.75, previous = 1.7 and time = 1.8, floor(0.95)
        // + 1 + 0.75 gives 1.75, which has been reached. From 1.8 the next point is 2.75.
        return next <= time;
    }
    // Here the test stays true once the exit time has passed, so conditions that become true later
    // can still trigger the transition. A looping state with an exit time of 1 or more also ends
    // up here; its time keeps growing over the loops.
    return time >= e;
}

}  // namespace

Animator::Animator() {
    // Evaluated by the AnimationSystem, not by frame calls.
    RequestFrameCalls(0);
}

// The system holds a plain pointer to this animator, so it has to be taken out of the list before
// the memory goes away.
Animator::~Animator() {
    if (system_ != nullptr) system_->Remove(*this);
}

void Animator::Fields(FieldVisitor& v) {
    Visit(v, "controller", controller_);
    v.Field("speed", speed_);
    v.Field("keepStateOnDisable", keepStateOnDisable_);
}

int Animator::StringToHash(std::string_view name) {
    return AnimatorHashRemembered(name);
}

// Called from a behaviour during evaluation, this stores the new controller, but the old tables
// keep running until Evaluate binds again at its end.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_.Reset(std::move(controller));
    Bind();
}

void Animator::Awake() {
    Bind();
}

// The first enabling skips the reset, so parameters set before it keep their values. Later ones
// start over unless the state is to be kept.
void Animator::OnEnable() {
    if (enabledBefore_ && !keepStateOnDisable_) Rebind();
    enabledBefore_ = true;
    if (auto* system = GetScene().GetSystem<AnimationSystem>()) system->Add(*this);
}

void Animator::OnDisable() {
    if (system_ != nullptr) system_->Remove(*this);
}

// Cheap when nothing has changed, which lets nearly every public call start with it. The result
// tells whether there are tables to work with, so callers may use compiled_ and the lists only
// after true.
bool Animator::Bind() {
    AnimatorController* controller = controller_.Get();
    bool changed = controller != boundController_;
    std::shared_ptr<const Compiled> compiled;
    if (controller != nullptr) {
        compiled = controller->Compiled();
        // The tables are compared by identity: the same controller handing out another table
        // object counts as a change too.
        changed = changed || compiled != compiled_;
    }
    // A change asked for while the state machine runs waits for the end of the evaluation.
    if (!changed || evaluating_) return compiled_ != nullptr;

    boundController_ = controller;
    compiled_ = std::move(compiled);
    behaviours_.clear();
    if (compiled_) {
        // One list for each state over all layers, addressed by the state's globalIndex and not by
        // its position within the layer.
        behaviours_.resize(static_cast<size_t>(compiled_->stateCount));
        StateMachineBehaviourRegistry& types = StateMachineBehaviourRegistry::Instance();
        for (const Compiled::Layer& layer : compiled_->layers) {
            for (const Compiled::State& state : layer.states) {
                for (const Compiled::Behaviour& b : state.behaviours) {
                    // Each animator gets its own instance, with the asset's fields.
                    std::shared_ptr<StateMachineBehaviour> copy = types.Create(b.type);
                    // A type the registry cannot create is left out; the state works with its
                    // remaining behaviours.
                    if (!copy) continue;
                    std::string error;
                    // The prototype belongs to the shared tables, so its fields are carried over
                    // by writing them as JSON and reading them into the new instance.
                    if (!JsonText::Read(JsonText::Write(*b.prototype), *copy, &error))
                        Log::Error(Describe() + ": behaviour " + b.type + " of state \"" + state.name +
                                   "\" could not be copied: " + error);
                    behaviours_[static_cast<size_t>(state.globalIndex)].push_back(std::move(copy));
                }
            }
        }
    }
    // Old values cannot be kept, because their positions belonged to the previous tables.
    ResetRuntime();
    return compiled_ != nullptr;
}

// Builds one entry for each compiled parameter and layer, in table order. Triggers start unset
// whatever their default says. New layer entries have state and pending at -1, so a Play not yet
// carried out is dropped and the default state is entered at the next evaluation.
void Animator::ResetRuntime() {
    parameters_.clear();
    layers_.clear();
    if (!compiled_) return;
    parameters_.reserve(compiled_->parameters.size());
    for (const Compiled::Parameter& p : compiled_->parameters)
        parameters_.push_back(ParameterValue{p.defaultFloat, p.defaultInt,
                                             p.type == AnimatorParameterType::Bool && p.defaultBool});
    layers_.reserve(compiled_->layers.size());
    for (const Compiled::Layer& layer : compiled_->layers) {
        LayerRuntime runtime;
        runtime.weight = layer.defaultWeight;
        layers_.push_back(runtime);
    }
}

// Behaviour instances survive this, including those added in code. The states being left get no
// OnStateExit call, since their layers simply go back to "not entered".
void Animator::Rebind() {
    if (Bind()) ResetRuntime();
}

std::string Animator::Describe() const {
    return "Animator \"" + (gameObject() != nullptr ? GetGameObject().Name() : std::string()) + "\"";
}

// Prefers the name the caller used, then a name known for the hash, and falls back to the bare
// number.
std::string Animator::NameForMessage(int hash, std::string_view name) const {
    if (!name.empty()) return "\"" + std::string(name) + "\"";
    std::string known = AnimatorHashName(hash);
    if (!known.empty()) return "\"" + known + "\"";
    return "with id " + std::to_string(hash);
}

// Common entry for the parameter calls: binds, looks up the hash and checks the type. The index it
// returns fits both the compiled parameters and parameters_.
int Animator::Parameter(int hash, std::string_view name, AnimatorParameterType type, bool triggerAsBool) {
    if (!Bind()) {
        Log::Warning(Describe() + " has no controller");
        return -1;
    }
    int index = compiled_->FindParameter(hash);
    // Two names can share a hash. When the caller gave a name it must match as well, so a
    // collision is reported as an unknown parameter instead of changing the wrong one.
    if (index >= 0 && !name.empty() && compiled_->parameters[static_cast<size_t>(index)].name != name)
        index = -1;
    if (index < 0) {
        Log::Warning(Describe() + ": parameter " + NameForMessage(hash, name) + " does not exist");
        return -1;
    }
    const Compiled::Parameter& p = compiled_->parameters[static_cast<size_t>(index)];
    bool fits = p.type == type || (triggerAsBool && type == AnimatorParameterType::Trigger &&
                                   p.type == AnimatorParameterType::Bool);
    if (!fits) {
        Log::Warning(Describe() + ": parameter \"" + p.name + "\" is of type " +
                     AnimatorParameterTypeName(p.type) + ", not " + AnimatorParameterTypeName(type));
        return -1;
    }
    return index;
}

// ---- Parameters ----------------------------------------------------------------------------------

void Animator::SetFloat(std::string_view name, float value) {
    // The value is stored at once and read by the next layer evaluated, so a behaviour setting it
    // in layer 0 already influences layer 1 in the same step.
    int i = Parameter(AnimatorHash(name), name, AnimatorParameterType::Float);
    if (i >= 0) parameters_[static_cast<size_t>(i)].floatValue = value;
}
// The empty name tells Parameter that there is just an id to go by, so the name comparison is
// skipped.
void Animator::SetFloat(int id, float value) {
    int i = Parameter(id, {}, AnimatorParameterType::Float);
    if (i >= 0) parameters_[static_cast<size_t>(i)].floatValue = value;
}
float Animator::GetFloat(std::string_view name) {
    int i = Parameter(AnimatorHash(name), name, AnimatorParameterType::Float);
    return i >= 0 ? parameters_[static_cast<size_t>(i)].floatValue : 0.0f;
}
float Animator::GetFloat(int id) {
    int i = Parameter(id, {}, AnimatorParameterType::Float);
    return i >= 0 ? parameters_[static_cast<size_t>(i)].floatValue : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = Parameter(AnimatorHash(name), name, AnimatorParameterType::Int);
    if (i >= 0) parameters_[static_cast<size_t>(i)].intValue = value;
}
void Animator::SetInteger(int id, int value) {
    int i = Parameter(id, {}, AnimatorParameterType::Int);
    if (i >= 0) parameters_[static_cast<size_t>(i)].intValue = value;
}
int Animator::GetInteger(std::string_view name) {
    int i = Parameter(AnimatorHash(name), name, AnimatorParameterType::Int);
    return i >= 0 ? parameters_[static_cast<size_t>(i)].intValue : 0;
}
int Animator::GetInteger(int id) {
    int i = Parameter(id, {}, AnimatorParameterType::Int);
    return i >= 0 ? parameters_[static_cast<size_t>(i)].intValue : 0;
}

// Bools and triggers share the boolValue slot; the type check in Parameter is what keeps SetBool
// from setting a trigger.
void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(AnimatorHash(name), name, AnimatorParameterType::Bool);
    if (i >= 0) parameters_[static_cast<size_t>(i)].boolValue = value;
}
void Animator::SetBool(int id, bool value) {
    int i = Parameter(id, {}, AnimatorParameterType::Bool);
    if (i >= 0) parameters_[static_cast<size_t>(i)].boolValue = value;
}
bool Animator::GetBool(std::string_view name) {
    int i = Parameter(AnimatorHash(name), name, AnimatorParameterType::Bool);
    return i >= 0 && parameters_[static_cast<size_t>(i)].boolValue;
}
bool Animator::GetBool(int id) {
    int i = Parameter(id, {}, AnimatorParameterType::Bool);
    return i >= 0 && parameters_[static_cast<size_t>(i)].boolValue;
}

void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(AnimatorHash(name), name, AnimatorParameterType::Trigger);
    if (i >= 0) parameters_[static_cast<size_t>(i)].boolValue = true;
}
// Setting a trigger that is already set changes nothing: triggers are flags, not counters, so two
// calls before an evaluation allow one transition.
void Animator::SetTrigger(int id) {
    int i = Parameter(id, {}, AnimatorParameterType::Trigger);
    if (i >= 0) parameters_[static_cast<size_t>(i)].boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(AnimatorHash(name), name, AnimatorParameterType::Trigger);
    if (i >= 0) parameters_[static_cast<size_t>(i)].boolValue = false;
}
void Animator::ResetTrigger(int id) {
    int i = Parameter(id, {}, AnimatorParameterType::Trigger);
    if (i >= 0) parameters_[static_cast<size_t>(i)].boolValue = false;
}
bool Animator::IsTriggerSet(std::string_view name) {
    int i = Parameter(AnimatorHash(name), name, AnimatorParameterType::Trigger);
    return i >= 0 && parameters_[static_cast<size_t>(i)].boolValue;
}
bool Animator::IsTriggerSet(int id) {
    int i = Parameter(id, {}, AnimatorParameterType::Trigger);
    return i >= 0 && parameters_[static_cast<size_t>(i)].boolValue;
}

// Compares the name after the hash lookup for the same reason as Parameter: a colliding hash must
// not count as a match.
bool Animator::HasParameter(std::string_view name) {
    if (!Bind()) return false;
    int index = compiled_->FindParameter(AnimatorHash(name));
    return index >= 0 && compiled_->parameters[static_cast<size_t>(index)].name == name;
}

// ---- Layers --------------------------------------------------------------------------------------

int Animator::LayerCount() {
    return Bind() ? static_cast<int>(layers_.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view name) {
    return Bind() ? compiled_->FindLayer(name) : -1;
}

// Binds before checking, so after true the index is valid for both the compiled layers and
// layers_.
bool Animator::ValidLayer(int layerIndex) {
    if (!Bind()) {
        Log::Warning(Describe() + " has no controller");
        return false;
    }
    if (layerIndex < 0 || layerIndex >= static_cast<int>(layers_.size())) {
        Log::Warning(Describe() + ": layer index " + std::to_string(layerIndex) + " is out of range (" +
                     std::to_string(layers_.size()) + " layers)");
        return false;
    }
    return true;
}

std::string Animator::GetLayerName(int layerIndex) {
    return ValidLayer(layerIndex) ? compiled_->layers[static_cast<size_t>(layerIndex)].name : std::string();
}

// The weight is only stored here. EvaluateLayer does not look at it, so a layer of weight 0 still
// changes states and calls its behaviours.
void Animator::SetLayerWeight(int layerIndex, float weight) {
    if (ValidLayer(layerIndex)) layers_[static_cast<size_t>(layerIndex)].weight = Mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layerIndex) {
    return ValidLayer(layerIndex) ? layers_[static_cast<size_t>(layerIndex)].weight : 0.0f;
}

// ---- States --------------------------------------------------------------------------------------

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) {
    AnimatorStateInfo info;
    if (!ValidLayer(layerIndex)) return info;
    const LayerRuntime& runtime = layers_[static_cast<size_t>(layerIndex)];
    if (runtime.state < 0) return info;
    const Compiled::State& state =
        compiled_->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(runtime.state)];
    info.name = state.name;
    info.nameHash = state.hash;
    // Not wrapped for looping states: 2.25 means a quarter of the way through the third loop.
    info.normalizedTime = runtime.normalizedTime;
    info.length = state.length;
    // The combined speed at this moment, including the speed parameter and the animator's own
    // speed, while the length above is the state's unscaled one.
    info.speed = EffectiveSpeed(state);
    info.loop = state.loop;
    return info;
}

void Animator::Play(std::string_view stateName, int layerIndex) {
    if (!ValidLayer(layerIndex)) return;
    int state = compiled_->FindState(layerIndex, stateName);
    if (state < 0) {
        Log::Warning(Describe() + ": layer \"" + compiled_->layers[static_cast<size_t>(layerIndex)].name +
                     "\" has no state \"" + std::string(stateName) + "\"");
        return;
    }
    // A single slot, so the last Play before the evaluation wins. Asking for the current state is
    // allowed and restarts it from time 0.
    layers_[static_cast<size_t>(layerIndex)].pending = state;
}

bool Animator::AddBehaviour(int layerIndex, std::string_view stateName,
                            std::shared_ptr<StateMachineBehaviour> behaviour) {
    if (!behaviour) {
        Log::Warning(Describe() + ": AddBehaviour without a behaviour");
        return false;
    }
    if (!ValidLayer(layerIndex)) return false;
    int state = compiled_->FindState(layerIndex, stateName);
    if (state < 0) {
        Log::Warning(Describe() + ": layer \"" + compiled_->layers[static_cast<size_t>(layerIndex)].name +
                     "\" has no state \"" + std::string(stateName) + "\"");
        return false;
    }
    int global =
        compiled_->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)].globalIndex;
    // If the state is already current, the new behaviour gets no OnStateEnter for that entry; it
    // joins in with the next call made to the state.
    behaviours_[static_cast<size_t>(global)].push_back(std::move(behaviour));
    return true;
}

// ---- Evaluation ----------------------------------------------------------------------------------

float Animator::EffectiveSpeed(const Compiled::State& state) const {
    // A negative index means the state has no speed parameter, and the factor is 1. State speed 2,
    // parameter 0.5 and animator speed 3 give 2 * 0.5 * 3 = 3. A zero in any of them holds the
    // state's time still.
    float multiplier =
        state.speedParameter >= 0 ? parameters_[static_cast<size_t>(state.speedParameter)].floatValue : 1.0f;
    return state.speed * multiplier * speed_;
}

void Animator::Evaluate(float deltaTime) {
    // A behaviour that calls Evaluate on its own animator gets nothing done, which prevents nested
    // steps on the same layers.
    if (evaluating_ || !Bind()) return;
    // Behaviours may destroy this animator or change its controller: keep both alive until the
    // evaluation has finished.
    std::shared_ptr<Object> keepAlive = shared_from_this();
    std::shared_ptr<const Compiled> keepTables = compiled_;
    evaluating_ = true;
    // A behaviour may destroy the animator, so this is checked again before each layer and the
    // remaining ones are skipped.
    for (size_t l = 0; l < layers_.size() && !IsDestroyed(); ++l)
        EvaluateLayer(static_cast<int>(l), deltaTime);
    evaluating_ = false;
    // Takes up a controller change that was held back during the loop. Its default states are then
    // entered at the next evaluation.
    Bind();
}

void Animator::EvaluateLayer(int layerIndex, float deltaTime) {
    const Compiled::Layer& layer = compiled_->layers[static_cast<size_t>(layerIndex)];
    if (layer.states.empty()) return;
    LayerRuntime& runtime = layers_[static_cast<size_t>(layerIndex)];
    // The slot is cleared before the change, so a Play made by one of the exit or entry behaviours
    // is kept for the next evaluation instead of being wiped out.
    if (runtime.pending >= 0) {
        int state = runtime.pending;
        runtime.pending = -1;
        ChangeState(layerIndex, state);
        return;
    }
    // Entering takes up the whole step: the state starts at time 0 and this frame's delta is not
    // added.
    if (runtime.state < 0) {
        ChangeState(layerIndex, layer.defaultState);
        return;
    }
    const Compiled::State& state = layer.states[static_cast<size_t>(runtime.state)];
    const float previous = runtime.normalizedTime;
    // Normalized time counts in state lengths: 0.5 seconds at speed 1 in a state 2 seconds long
    // adds 0.25.
    runtime.normalizedTime += deltaTime * EffectiveSpeed(state) / state.length;
    const Compiled::Transition* transition = ChooseTransition(layerIndex, previous, runtime.normalizedTime);
    if (transition == nullptr) {
        CallBehaviours(layerIndex, Call::Update);
        return;
    }
    // Triggers are used up before the state changes, so one set again by an exit or entry
    // behaviour stays set. Only those tested by this transition are cleared. As layers run in
    // order, a later layer no longer sees a trigger that an earlier one used.
    if (transition->usesTrigger) {
        for (const Compiled::Condition& c : transition->conditions)
            if (compiled_->parameters[static_cast<size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger)
                parameters_[static_cast<size_t>(c.parameter)].boolValue = false;
    }
    // Time beyond the exit point is not carried over; the new state begins at 0.
    ChangeState(layerIndex, transition->destination);
}

const CompiledAnimatorController::Transition* Animator::ChooseTransition(int layerIndex, float previousTime,
                                                                         float time) const {
    const Compiled::Layer& layer = compiled_->layers[static_cast<size_t>(layerIndex)];
    const int current = layers_[static_cast<size_t>(layerIndex)].state;
    const Compiled::State& state = layer.states[static_cast<size_t>(current)];
    // Exit times here are measured on the current state's time, as for its own transitions. The
    // self check keeps a condition that stays true from restarting the destination on every frame.
    for (const Compiled::Transition& t : layer.anyStateTransitions) {
        if (t.destination == current && !t.canTransitionToSelf) continue;
        if (ExitTimeReached(t, state.loop, previousTime, time) && ConditionsHold(t)) return &t;
    }
    // The first match wins, so the order of the list is the priority.
    for (const Compiled::Transition& t : state.transitions)
        if (ExitTimeReached(t, state.loop, previousTime, time) && ConditionsHold(t)) return &t;
    return nullptr;
}

// All conditions must hold. An empty list holds as well, which lets a transition depend on its
// exit time alone.
bool Animator::ConditionsHold(const Compiled::Transition& transition) const {
    for (const Compiled::Condition& c : transition.conditions) {
        const ParameterValue& value = parameters_[static_cast<size_t>(c.parameter)];
        const bool isInt =
            compiled_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
        // Thresholds are floats, so integer parameters are converted for the two ordering tests.
        // Both are strict: a value of 3 is neither greater nor less than a threshold of 3.
        const float number = isInt ? static_cast<float>(value.intValue) : value.floatValue;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = value.boolValue;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !value.boolValue;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is rounded to the nearest integer before comparing, so 2.9999
                // matches 3.
                holds = value.intValue == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value.intValue != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::ChangeState(int layerIndex, int state) {
    // The exit calls come while the old state is still current, so behaviours get its info and
    // final time. A layer that has not been entered has nothing to leave. A transition to the same
    // state goes through exit and entry too.
    if (layers_[static_cast<size_t>(layerIndex)].state >= 0) CallBehaviours(layerIndex, Call::Exit);
    LayerRuntime& runtime = layers_[static_cast<size_t>(layerIndex)];
    runtime.state = state;
    runtime.normalizedTime = 0;
    CallBehaviours(layerIndex, Call::Enter);
}

void Animator::CallBehaviours(int layerIndex, Call call) {
    const int state = layers_[static_cast<size_t>(layerIndex)].state;
    if (state < 0) return;
    const size_t global = static_cast<size_t>(
        compiled_->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)].globalIndex);
    if (behaviours_[global].empty()) return;
    // Taken once before the loop, so all behaviours of this call receive the same info even if one
    // of them changes a parameter that affects the speed.
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo(layerIndex);
    // By index: a behaviour may add behaviours to this state while it is called.
    for (size_t i = 0; i < behaviours_[global].size(); ++i) {
        // Holding a copy of the pointer keeps the behaviour alive during its call, even if the
        // list grows and moves its entries.
        std::shared_ptr<StateMachineBehaviour> behaviour = behaviours_[global][i];
        switch (call) {
            case Call::Enter:
                behaviour->OnStateEnter(*this, info, layerIndex);
                break;
            case Call::Update:
                behaviour->OnStateUpdate(*this, info, layerIndex);
                break;
            case Call::Exit:
                behaviour->OnStateExit(*this, info, layerIndex);
                break;
        }
    }
}

}  // namespace engine
