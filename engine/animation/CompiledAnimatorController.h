#pragma once
// An animator controller with every name resolved to an index: what animators run on. Made by
// AnimatorController::Compiled(); shared by every animator bound to the controller.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorControllerData.h"

namespace engine {

struct CompiledAnimatorController {
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        int parameter = 0;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int destination = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        bool canTransitionToSelf = false;
        bool usesTrigger = false;  // some condition tests a trigger, to be reset when taken
    };
    struct Behaviour {
        std::string type;
        std::shared_ptr<StateMachineBehaviour> prototype;
    };
    struct State {
        std::string name;
        int hash = 0;
        float length = 1;
        bool loop = true;
        float speed = 1;
        int speedParameter = -1;
        std::vector<Transition> transitions;
        std::vector<Behaviour> behaviours;
        int globalIndex = 0;  // index among the states of all layers
    };
    struct Layer {
        std::string name;
        float defaultWeight = 1;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
    };

    std::vector<Parameter> parameters;
    std::unordered_map<int, int> parameterByHash;
    std::vector<Layer> layers;
    int stateCount = 0;

    // -1 when missing.
    int FindParameter(int hash) const {
        auto it = parameterByHash.find(hash);
        return it == parameterByHash.end() ? -1 : it->second;
    }
    int FindLayer(std::string_view name) const {
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i].name == name) return static_cast<int>(i);
        return -1;
    }
    int FindState(int layer, std::string_view name) const {
        const auto& states = layers[static_cast<size_t>(layer)].states;
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace engine
