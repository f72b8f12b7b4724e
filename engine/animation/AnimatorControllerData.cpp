/*
 * Reads and writes the records of a controller asset and offers helpers to build the same records
 * in code. A layer visits its states, a state its behaviours and transitions, and a transition its
 * conditions, so one visit of a layer covers everything below it. Names are stored unchecked here;
 * only behaviour types are looked up while reading, because their fields cannot be read without an
 * object to hold them.
 */
#include "engine/animation/AnimatorControllerData.h"

#include "engine/base/Log.h"
#include "engine/serialization/EnumNameField.h"

namespace engine {
namespace {

// These strings are the spelling used in asset files as well as in error messages, so changing one
// breaks the assets that use it.
constexpr EnumName<AnimatorParameterType> kParameterTypes[] = {
    {AnimatorParameterType::Float, "Float"},
    {AnimatorParameterType::Int, "Int"},
    {AnimatorParameterType::Bool, "Bool"},
    {AnimatorParameterType::Trigger, "Trigger"},
};

constexpr EnumName<AnimatorConditionMode> kConditionModes[] = {
    {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
    {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
    {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"},
};

}  // namespace

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    for (const auto& entry : kParameterTypes)
        if (entry.value == type) return entry.name;
    return "?";
}

void AnimatorParameter::Fields(FieldVisitor& v) {
    v.Field("name", name);
    VisitEnumByName(v, "type", type, kParameterTypes);
    v.Field("defaultFloat", defaultFloat);
    v.Field("defaultInt", defaultInt);
    v.Field("defaultBool", defaultBool);
}

void AnimatorCondition::Fields(FieldVisitor& v) {
    v.Field("parameter", parameter);
    VisitEnumByName(v, "mode", mode, kConditionModes);
    v.Field("threshold", threshold);
}

void AnimatorTransition::Fields(FieldVisitor& v) {
    v.Field("to", to);
    Visit(v, "conditions", conditions);
    v.Field("hasExitTime", hasExitTime);
    v.Field("exitTime", exitTime);
    v.Field("canTransitionToSelf", canTransitionToSelf);
}

// The value is a float even for an Int parameter, and is left at 0 for If and IfNot. Several calls
// add up: all their conditions must hold.
AnimatorTransition& AnimatorTransition::When(std::string parameterName, AnimatorConditionMode conditionMode,
                                             float value) {
    conditions.push_back(AnimatorCondition{std::move(parameterName), conditionMode, value});
    return *this;
}

// Sets the flag together with the time, since exitTime alone does not make the transition wait.
AnimatorTransition& AnimatorTransition::WithExitTime(float normalizedExitTime) {
    hasExitTime = true;
    exitTime = normalizedExitTime;
    return *this;
}

void AnimatorBehaviourEntry::Fields(FieldVisitor& v) {
    StateMachineBehaviourRegistry& registry = StateMachineBehaviourRegistry::Instance();
    // An entry built in code may have only a prototype; its name is filled in before writing so
    // that the file can be read back.
    if (!v.IsReading() && type.empty() && prototype) type = registry.NameOf(*prototype);
    v.Field("type", type);
    if (v.IsReading()) {
        // The type has to be read before "fields", as it decides which object receives them. Any
        // earlier prototype is replaced.
        prototype = registry.Create(type);
        if (!prototype) {
            Log::Error(FieldMessageSource::Message(FieldMessageSource::PathOf(v, "type"),
                                                   "unknown state machine behaviour type \"" + type + "\""));
            // The entry stays in the list with a null prototype, which
            // AnimatorController::Compile() skips without a second message.
            return;
        }
    }
    if (prototype) Visit(v, "fields", *prototype);
}

void AnimatorState::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("length", length);
    v.Field("loop", loop);
    v.Field("speed", speed);
    v.Field("speedParameter", speedParameter);
    Visit(v, "behaviours", behaviours);
    Visit(v, "transitions", transitions);
}

// The new transition has neither conditions nor an exit time, and compilation leaves it out in
// that state; chain When() or WithExitTime() onto the result.
AnimatorTransition& AnimatorState::AddTransition(std::string destination) {
    AnimatorTransition& t = transitions.emplace_back();
    t.to = std::move(destination);
    return t;
}

void AnimatorLayer::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("defaultWeight", defaultWeight);
    v.Field("defaultState", defaultState);
    Visit(v, "states", states);
    Visit(v, "anyStateTransitions", anyStateTransitions);
}

AnimatorState& AnimatorLayer::AddState(std::string stateName, float stateLength, bool looping) {
    AnimatorState& s = states.emplace_back();
    s.name = std::move(stateName);
    s.length = stateLength;
    s.loop = looping;
    return s;
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(std::string destination) {
    AnimatorTransition& t = anyStateTransitions.emplace_back();
    t.to = std::move(destination);
    return t;
}

}  // namespace engine
