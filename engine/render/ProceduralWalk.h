#pragma once
#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

// A walk cycle made in code for characters built from primitive shapes: while the animator's
// move-blend parameter is above zero, the character bobs up and down once per step, sways from
// side to side and leans into its walk, each scaled by the blend (0 at rest, 1 at full stick).
// The step rate follows the animator's speed-multiplier parameter when it has one.
//
// The component only computes the pose offsets, after the frame's animator evaluation; the
// renderer applies them to every shape on this object and below it, so game logic (colliders,
// carried items) never sees the bob.
class ProceduralWalk final : public Component {
public:
    ProceduralWalk() { RequestFrameCalls(kLateUpdate); }

    // Editor settings. An empty animator means the one on this object.
    Ref<Animator> animator;
    std::string blendParameter = "MoveBlend";
    std::string speedParameter = "SpeedMultiplier";
    float bobHeight = 0.12f;      // world units at full blend
    float stepsPerSecond = 3.2f;  // at full blend and a speed multiplier of 1
    float swayDegrees = 6.0f;     // roll to each side at full blend
    float leanDegrees = 8.0f;     // forward tilt at full blend

    // The pose offsets of this frame, in the object's own frame.
    float Blend() const { return blend_; }
    float Bob() const { return bob_; }
    float Sway() const { return sway_; }
    float Lean() const { return lean_; }
    // Steps taken so far (fractional); one bob per step.
    double Phase() const { return phase_; }

    // Advances the cycle by `deltaTime` seconds with the given blend and speed multiplier.
    void Advance(float deltaTime, float blend, float speedMultiplier);

    void Fields(FieldVisitor& visitor) override;

protected:
    void LateUpdate() override;

private:
    Animator* FindAnimator() const;

    float blend_ = 0;
    float bob_ = 0;
    float sway_ = 0;
    float lean_ = 0;
    double phase_ = 0;
};

}  // namespace engine
