/*
 * Turns the editable parameter and layer records of a controller into a read-only form in which
 * names are resolved to indices. Reading the asset fills parameters_ and layers_ and compiles at
 * once; a definition built in code is compiled at the next Compiled() call, because the mutable
 * accessors drop the cached result. Compile() takes the parameters first, then for one layer after
 * another its states, default state and transitions, since the later steps look up names the
 * earlier ones added. Problems are logged and compilation goes on, so even a faulty definition
 * yields a result.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimatorHash.h"
#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/EnumNameField.h"

namespace engine {
namespace {

using Compiled = CompiledAnimatorController;

// Which condition modes mean something for a parameter type.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
        case AnimatorParameterType::Int:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
                   mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual;
        case AnimatorParameterType::Bool:
            return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Trigger:
            // A trigger can only be tested for being set; IfNot is refused here although a Bool
            // accepts it.
            return mode == AnimatorConditionMode::If;
    }
    // Reached only by a value outside the enum, which then fits no mode.
    return false;
}

const char* ModeName(AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return "If";
        case AnimatorConditionMode::IfNot:
            return "IfNot";
        case AnimatorConditionMode::Greater:
            return "Greater";
        case AnimatorConditionMode::Less:
            return "Less";
        case AnimatorConditionMode::Equals:
            return "Equals";
        case AnimatorConditionMode::NotEqual:
            return "NotEqual";
    }
    return "?";
}

// The lookup goes by hash, and two names can share one, so the stored name is compared as well.
// Without that, a misspelt name that happened to collide would silently resolve to another
// parameter.
int FindParameterByName(const Compiled& c, const std::string& name) {
    int index = c.FindParameter(AnimatorHash(name));
    return index >= 0 && c.parameters[static_cast<size_t>(index)].name == name ? index : -1;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// False (and one error) when the transition cannot be used; it is then left out.
bool CompileTransition(const Compiled& c, int layer, const AnimatorTransition& t, const std::string& where,
                       Compiled::Transition& out) {
    std::string what = where + ": transition to " + Quoted(t.to);
    // Needs all states of the layer to be in the compiled form already; one that is added later
    // would count as unknown.
    out.destination = c.FindState(layer, t.to);
    if (out.destination < 0) {
        Log::Error(where + ": transition to unknown state " + Quoted(t.to) + " is left out");
        return false;
    }
    // With nothing to wait for, such a transition would hold at every test, so it is refused.
    if (t.conditions.empty() && !t.hasExitTime) {
        Log::Error(what + " has neither conditions nor an exit time and is left out");
        return false;
    }
    // One bad condition rejects the whole transition. Dropping only that condition would leave a
    // transition that fires more easily than the asset asks for.
    for (const AnimatorCondition& condition : t.conditions) {
        int p = FindParameterByName(c, condition.parameter);
        if (p < 0) {
            Log::Error(what + " tests unknown parameter " + Quoted(condition.parameter) + " and is left out");
            return false;
        }
        AnimatorParameterType type = c.parameters[static_cast<size_t>(p)].type;
        if (!ModeFits(condition.mode, type)) {
            Log::Error(what + ": condition " + ModeName(condition.mode) + " cannot test the " +
                       AnimatorParameterTypeName(type) + " parameter " + Quoted(condition.parameter) +
                       "; the transition is left out");
            return false;
        }
        // Conditions gathered before a later one fails stay in the output, so the caller must
        // discard it when the result is false.
        out.conditions.push_back(Compiled::Condition{p, condition.mode, condition.threshold});
        if (type == AnimatorParameterType::Trigger) out.usesTrigger = true;
    }
    out.hasExitTime = t.hasExitTime;
    // A negative exit time becomes 0, while values above 1 are kept because they count further
    // loops: -0.5 gives 0 and 2.5 stays 2.5.
    out.exitTime = t.exitTime < 0 ? 0 : t.exitTime;
    out.canTransitionToSelf = t.canTransitionToSelf;
    return true;
}

}  // namespace

// Works on the members directly, not through Parameters() and Layers(), so writing the asset out
// leaves the cached form alone, while reading replaces it.
void AnimatorController::Fields(FieldVisitor& v) {
    FieldMessageSource source(Describe());
    Visit(v, "parameters", parameters_);
    Visit(v, "layers", layers_);
    // Checked as soon as it is read, so that problems show when the asset is loaded.
    if (v.IsReading()) compiled_ = Compile();
}

// Going through Parameters() drops the cached form. Later writes through the returned reference do
// not, so finish filling in the defaults before Compiled() is called.
AnimatorParameter& AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
    AnimatorParameter& p = Parameters().emplace_back();
    p.name = std::move(name);
    p.type = type;
    return p;
}

AnimatorLayer& AnimatorController::AddLayer(std::string name, float defaultWeight) {
    AnimatorLayer& layer = Layers().emplace_back();
    layer.name = std::move(name);
    // Stored as given; the limit to the range 0 to 1 is applied only in the compiled form, so 1.5
    // stays here and becomes 1 there.
    layer.defaultWeight = defaultWeight;
    return layer;
}

// Compile() never returns null, so a definition with errors is compiled and logged once, not at
// every call. Whoever still holds an earlier result keeps that one alive unchanged after the cache
// is dropped.
std::shared_ptr<const CompiledAnimatorController> AnimatorController::Compiled() {
    if (!compiled_) compiled_ = Compile();
    return compiled_;
}

// Takes the first identification that exists: the resource path, then the object's name, then the
// instance id, which is all that an unnamed controller made in code has.
std::string AnimatorController::Describe() const {
    if (!ResourcePath().empty()) return "Animator controller " + Quoted(ResourcePath());
    if (!Name().empty()) return "Animator controller " + Quoted(Name());
    return "Animator controller (id " + std::to_string(InstanceId()) + ")";
}

std::shared_ptr<const CompiledAnimatorController> AnimatorController::Compile() const {
    auto c = std::make_shared<CompiledAnimatorController>();
    const std::string who = Describe();
    StateMachineBehaviourRegistry& behaviourTypes = StateMachineBehaviourRegistry::Instance();

    for (const AnimatorParameter& p : parameters_) {
        if (p.name.empty()) {
            Log::Error(who + ": a parameter without a name is left out");
            continue;
        }
        int hash = AnimatorHashRemembered(p.name);
        int existing = c->FindParameter(hash);
        // A hash already taken means either the same name again or two different names that
        // collide. Both are refused, since parameterByHash can lead to one index only.
        if (existing >= 0) {
            const std::string& other = c->parameters[static_cast<size_t>(existing)].name;
            Log::Error(other == p.name
                           ? who + ": parameter " + Quoted(p.name) + " is defined twice; the first is kept"
                           : who + ": parameters " + Quoted(other) + " and " + Quoted(p.name) +
                                 " have the same id; " + Quoted(p.name) + " is left out");
            continue;
        }
        // The size before the push is the index the parameter is about to get, so these two
        // statements must stay in this order.
        c->parameterByHash.emplace(hash, static_cast<int>(c->parameters.size()));
        c->parameters.push_back(
            Compiled::Parameter{p.name, hash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }

    // Runs on across layers: with 2 states in the first layer and 3 in the second, the second
    // layer gets 2, 3 and 4, and stateCount ends as 5.
    int globalIndex = 0;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& layer = layers_[l];
        const int layerIndex = static_cast<int>(l);
        const std::string inLayer = who + ", layer " + Quoted(layer.name);
        // Added before its states are read, because FindState() indexes into the layers by
        // layerIndex. The reference holds until the next layer is added.
        Compiled::Layer& out = c->layers.emplace_back();
        out.name = layer.name;
        out.defaultWeight = Mathf::Clamp01(layer.defaultWeight);

        for (const AnimatorState& s : layer.states) {
            const std::string inState = inLayer + ", state " + Quoted(s.name);
            // The duplicate is still added. Dropping it would shift the later indices, and the
            // transition pass below relies on compiled and source states having the same
            // positions.
            if (c->FindState(layerIndex, s.name) >= 0)
                Log::Error(inLayer + " has two states named " + Quoted(s.name) + "; names reach the first");
            Compiled::State& state = out.states.emplace_back();
            state.name = s.name;
            state.hash = AnimatorHashRemembered(s.name);
            state.length = s.length;
            // Written as a negated comparison so that NaN is caught along with zero and negative
            // lengths.
            if (!(s.length > 0)) {
                Log::Error(inState + ": length must be greater than 0; 1 is used");
                state.length = 1;
            }
            state.loop = s.loop;
            state.speed = s.speed;
            state.globalIndex = globalIndex++;
            // On failure speedParameter keeps its initial -1, which stands for no multiplier.
            if (!s.speedParameter.empty()) {
                int p = FindParameterByName(*c, s.speedParameter);
                if (p < 0 || c->parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
                    Log::Error(inState + ": speed parameter " + Quoted(s.speedParameter) +
                               " is not a Float parameter; the speed is not multiplied");
                else
                    state.speedParameter = p;
            }
            for (const AnimatorBehaviourEntry& entry : s.behaviours) {
                if (!entry.prototype) continue;  // its unknown type was reported when it was read
                // An entry put together in code may carry a prototype without a type name, so the
                // name is then looked up from the object itself.
                std::string type = entry.type.empty() ? behaviourTypes.NameOf(*entry.prototype) : entry.type;
                if (type.empty() || !behaviourTypes.Contains(type)) {
                    Log::Error(inState + ": behaviour of type " + ReadableTypeName(typeid(*entry.prototype)) +
                               " is not registered in StateMachineBehaviourRegistry and is left out");
                    continue;
                }
                state.behaviours.push_back(Compiled::Behaviour{std::move(type), entry.prototype});
            }
        }

        // An empty name leaves defaultState at its initial 0, the first state.
        if (!layer.defaultState.empty()) {
            out.defaultState = c->FindState(layerIndex, layer.defaultState);
            if (out.defaultState < 0) {
                if (!out.states.empty())
                    Log::Error(inLayer + ": default state " + Quoted(layer.defaultState) +
                               " does not exist; " + Quoted(out.states.front().name) + " is used");
                else
                    Log::Error(inLayer + ": default state " + Quoted(layer.defaultState) +
                               " does not exist; the layer has no states");
                // Replaces the -1 of the failed lookup. In a layer without states 0 refers to
                // nothing either, so users of the index must check that there are states.
                out.defaultState = 0;
            }
        }

        // A second pass over the states, because a transition may lead to a state listed after its
        // own.
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const std::string inState = inLayer + ", state " + Quoted(layer.states[s].name);
            for (const AnimatorTransition& t : layer.states[s].transitions) {
                // Fresh for each transition, so that leftovers of a rejected one cannot leak into
                // the next.
                Compiled::Transition compiled;
                if (CompileTransition(*c, layerIndex, t, inState, compiled))
                    out.states[s].transitions.push_back(std::move(compiled));
            }
        }
        for (const AnimatorTransition& t : layer.anyStateTransitions) {
            Compiled::Transition compiled;
            if (CompileTransition(*c, layerIndex, t, inLayer + ", any state", compiled))
                out.anyStateTransitions.push_back(std::move(compiled));
        }
    }
    c->stateCount = globalIndex;
    return c;
}

}  // namespace engine
