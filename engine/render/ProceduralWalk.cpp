#include "engine/render/ProceduralWalk.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/scene/Time.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

void ProceduralWalk::LateUpdate() {
    Animator* source = FindAnimator();
    float blend = 0;
    float speed = 1;
    // Parameters are checked first: a character whose controller lacks them simply stands still,
    // without a warning on every frame.
    if (source != nullptr && source->Controller() != nullptr) {
        if (!blendParameter.empty() && source->HasParameter(blendParameter))
            blend = source->GetFloat(blendParameter);
        if (!speedParameter.empty() && source->HasParameter(speedParameter))
            speed = source->GetFloat(speedParameter);
    }
    Advance(Time::DeltaTime(), blend, speed);
}

void ProceduralWalk::Advance(float deltaTime, float blend, float speedMultiplier) {
    blend_ = Mathf::Clamp01(blend);
    if (blend_ > 0) {
        // A multiplier that is not positive (an unset parameter) walks at the base rate.
        float rate = stepsPerSecond * (speedMultiplier > 0 ? speedMultiplier : 1.0f);
        phase_ += static_cast<double>(deltaTime) * rate;
    } else {
        // At rest the next walk starts on a fresh step, feet together.
        phase_ = 0;
    }
    // One bob per step: |sin| peaks half way through each step; the sway changes side per step.
    double angle = phase_ * Mathf::PI;
    bob_ = bobHeight * blend_ * static_cast<float>(std::fabs(std::sin(angle)));
    sway_ = swayDegrees * blend_ * static_cast<float>(std::sin(angle));
    lean_ = leanDegrees * blend_;
}

Animator* ProceduralWalk::FindAnimator() const {
    if (Animator* a = animator.Get()) return a;
    if (!animator.IsEmpty()) return nullptr;  // set, but destroyed
    return GetGameObject().GetComponent<Animator>();
}

void ProceduralWalk::Fields(FieldVisitor& visitor) {
    Visit(visitor, "animator", animator);
    Visit(visitor, "blendParameter", blendParameter);
    Visit(visitor, "speedParameter", speedParameter);
    Visit(visitor, "bobHeight", bobHeight);
    Visit(visitor, "stepsPerSecond", stepsPerSecond);
    Visit(visitor, "swayDegrees", swayDegrees);
    Visit(visitor, "leanDegrees", leanDegrees);
}

}  // namespace engine
