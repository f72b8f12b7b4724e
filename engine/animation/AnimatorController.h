#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorControllerData.h"
#include "engine/animation/CompiledAnimatorController.h"
#include "engine/assets/Asset.h"

namespace engine {

// The state machines of an animator: parameters with their defaults and layers of states with
// transitions and behaviours. An asset ("AnimatorController" in .asset.json files) shared by every
// animator that uses it; also buildable in code through Parameters() / Layers() and the Add helpers.
//
// File form ("fields" of the asset):
//   {"parameters": [{"name": "MoveBlend", "type": "Float", "defaultFloat": 0}, ...],
//    "layers": [{"name": "Base Layer", "defaultWeight": 1, "defaultState": "Idle",
//                "states": [{"name": "Idle", "length": 1, "loop": true, "speed": 1,
//                            "speedParameter": "", "behaviours": [{"type": "...", "fields": {}}],
//                            "transitions": [{"to": "Walk", "hasExitTime": false, "exitTime": 1,
//                                             "conditions": [{"parameter": "MoveBlend",
//                                                             "mode": "Greater", "threshold": 0.1}]}]}],
//                "anyStateTransitions": [...]}]}
class AnimatorController final : public Asset {
public:
    AnimatorController() = default;

    void Fields(FieldVisitor& visitor) override;

    // Changing the definition through these makes the next Compiled() check it again; animators
    // bound to the old form pick up the new one at their next evaluation (back at the defaults).
    std::vector<AnimatorParameter>& Parameters() {
        compiled_.reset();
        return parameters_;
    }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    std::vector<AnimatorLayer>& Layers() {
        compiled_.reset();
        return layers_;
    }
    const std::vector<AnimatorLayer>& Layers() const { return layers_; }

    // The reference is valid until the next Add of the same kind.
    AnimatorParameter& AddParameter(std::string name, AnimatorParameterType type);
    AnimatorLayer& AddLayer(std::string name, float defaultWeight = 1);

    // The checked form. Problems (a transition to a state that does not exist, a condition on a
    // missing parameter or of a mode the parameter's type has no meaning for, ...) are logged as
    // one error each, naming the controller, and the broken piece is left out.
    std::shared_ptr<const CompiledAnimatorController> Compiled();

    // `Animator controller "Player/PlayerController"`, for messages.
    std::string Describe() const;

private:
    std::shared_ptr<const CompiledAnimatorController> Compile() const;

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
    std::shared_ptr<const CompiledAnimatorController> compiled_;
};

}  // namespace engine
