#pragma once
// The records an animator controller asset is made of, as they stand in the file (names, not
// indices). AnimatorController checks them and resolves the names once (CompiledAnimatorController).
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

const char* AnimatorParameterTypeName(AnimatorParameterType type);

// {"name": "MoveBlend", "type": "Float", "defaultFloat": 0}
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    void Fields(FieldVisitor& v);
};

// One test on a parameter: If / IfNot for bools and triggers (a trigger holds while it is set),
// Greater / Less for floats and ints, Equals / NotEqual for ints.
// {"parameter": "MoveBlend", "mode": "Greater", "threshold": 0.1}
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;

    void Fields(FieldVisitor& v);
};

// A change of state when every condition holds (and, with an exit time, once the current state
// has played that far). Transitions are instantaneous. Triggers the transition tests are reset
// when it is taken, so one SetTrigger moves the machine once.
struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // In clip lengths. Below 1 on a looping state it is tested once per loop at that fraction;
    // otherwise it holds from that point on.
    float exitTime = 1;
    // Only for transitions from any state: whether it may re-enter the state it comes from.
    bool canTransitionToSelf = false;

    void Fields(FieldVisitor& v);
    // Adds a condition; returns the transition, so conditions chain.
    AnimatorTransition& When(std::string parameterName, AnimatorConditionMode conditionMode, float value = 0);
    AnimatorTransition& WithExitTime(float normalizedExitTime);
};

// A behaviour of a state as the asset holds it: the registered type name and a prototype with the
// fields read from the file. Animators make their own copies from it.
// {"type": "PlayerAnimatorBehaviour", "fields": {"idleAnimationsAmount": 2}}
struct AnimatorBehaviourEntry {
    std::string type;
    std::shared_ptr<StateMachineBehaviour> prototype;

    void Fields(FieldVisitor& v);
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of one pass at speed 1
    bool loop = true;
    float speed = 1;
    // A float parameter the speed is multiplied by ("SpeedMultiplier"); empty for none.
    std::string speedParameter;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorBehaviourEntry> behaviours;

    void Fields(FieldVisitor& v);
    AnimatorTransition& AddTransition(std::string destination);
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    // Tested before the current state's own transitions, whatever the current state is.
    std::vector<AnimatorTransition> anyStateTransitions;

    void Fields(FieldVisitor& v);
    // References returned by the Add functions stay valid until the next Add on the same list.
    AnimatorState& AddState(std::string stateName, float stateLength = 1, bool looping = true);
    AnimatorTransition& AddAnyStateTransition(std::string destination);
};

}  // namespace engine
