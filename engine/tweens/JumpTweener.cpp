/*
 * Places a transform on the straight line from start to end and adds a parabola in y for the
 * current hop, computing the whole position afresh from the eased fraction on each call.
 */
#include "engine/tweens/JumpTweener.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/tweens/ValueTweener.h"

namespace engine::tweening {

JumpTweener::JumpTweener(Transform& transform, bool local, Vector3 endValue, float power, int hops,
                         float duration)
    : Tweener(duration, Ease::Linear),
      transform_(&transform),
      local_(local),
      endInput_(endValue),
      power_(power),
      hops_(std::max(1, hops)) {
    BindTargetObject(&transform, &transform);
}

void JumpTweener::Startup() {
    start_ = local_ ? transform_->LocalPosition() : transform_->Position();
    end_ = IsRelative() ? start_ + endInput_ : endInput_;
}

void JumpTweener::ApplyAt(std::int64_t incrementalLoops, float eased) {
    Vector3 p = ValueOps<Vector3>::At(start_, end_, incrementalLoops, eased);
    float progress = eased * static_cast<float>(hops_);
    // The clamp keeps the end inside the last hop: with 3 hops, progress 3 is held at hop 2, so u
    // is 1 and the added height is 0.
    float hop = std::clamp(std::floor(progress), 0.0f, static_cast<float>(hops_ - 1));
    float u = progress - hop;
    p.y += power_ * 4 * u * (1 - u);
    if (IsSnapping()) p = ValueOps<Vector3>::Snap(p);
    if (local_)
        transform_->SetLocalPosition(p);
    else
        transform_->SetPosition(p);
}

}  // namespace engine::tweening
