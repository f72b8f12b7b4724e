#pragma once
#include <cstdint>
#include <memory>

#include "engine/tweens/Tween.h"

namespace engine {

// A tween of one value from its start to its end over a duration: a float, vector, colour or
// rotation read and written through a getter and a setter, a transform's position, rotation or
// scale, a jump, an image's colour. Made by the functions in Tweens.h.
//
// Snapping rounds every written component to a whole number. An axis constraint makes a vector
// tween write that one component only; the others keep whatever the getter reads at that moment
// (another tween or code may be moving them). Both are ignored by value kinds they do not fit.
class Tweener : public TweenOf<Tweener> {
public:
    std::shared_ptr<Tweener> SetSnapping(bool snapping = true);
    std::shared_ptr<Tweener> SetAxisConstraint(AxisConstraint axis);
    bool IsSnapping() const { return snapping_; }
    AxisConstraint GetAxisConstraint() const { return axis_; }

protected:
    Tweener(float duration, Ease ease);

    // Sets the value for the eased fraction `eased` of the loop `loop` (the loop matters only for
    // incremental loops: each one adds the change again).
    virtual void ApplyAt(std::int64_t incrementalLoops, float eased) = 0;

    double LoopDuration() const final { return duration_; }
    void Render(const Position& from, const Position& to, bool silent) final;

private:
    float duration_;
    bool snapping_ = false;
    AxisConstraint axis_ = AxisConstraint::None;
};

}  // namespace engine
