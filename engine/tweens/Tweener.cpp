#include "engine/tweens/Tweener.h"

#include <algorithm>

namespace engine {

Tweener::Tweener(float duration, Ease ease) : TweenOf<Tweener>(ease), duration_(std::max(0.0f, duration)) {}

std::shared_ptr<Tweener> Tweener::SetSnapping(bool snapping) {
    if (IsActive() && !IsStarted()) snapping_ = snapping;
    return SharedSelf();
}

std::shared_ptr<Tweener> Tweener::SetAxisConstraint(AxisConstraint axis) {
    if (IsActive() && !IsStarted()) axis_ = axis;
    return SharedSelf();
}

void Tweener::Render(const Position& /*from*/, const Position& to, bool /*silent*/) {
    // A single value depends only on where the tween now stands, so a long frame that crosses
    // several loops lands exactly where a run of short frames would.
    std::int64_t loops = GetLoopType() == LoopType::Incremental ? to.loop : 0;
    ApplyAt(loops, EvaluateEase(GetEase(), LoopFraction(to)));
}

}  // namespace engine
