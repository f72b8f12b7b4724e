#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Tweens.h"

namespace magicshop {

// Stateless tween operations on transforms that the engine's tween set lacks.
struct TweenExtensions {
    // A jump of `target` to a transform that may move while the target flies. The horizontal
    // path follows the end transform: x and z go from the start position to the end transform's
    // current position by the jump's elapsed fraction, so a moving end is met exactly when the
    // jump completes. The vertical hop is an ordinary tween (CreateJumpYTweener); on top of it the
    // target climbs, out-quadratically, by the height difference between start and end read at
    // the first update and never corrected (an end that rises later is missed by that much).
    //
    // `numJumps` below 1 counts as 1. The returned sequence (target: the transform, ease: the
    // engine's default ease) dies with the target's scene object (killed without completing);
    // callers attach their completion action and may link it to another object instead.
    static std::shared_ptr<engine::Sequence> DOJumpDynamic(engine::Transform& target,
                                                           engine::Transform& endValueTransform,
                                                           float jumpPower, int numJumps, float duration,
                                                           bool snapping = false);

    // The vertical hop alone: the target's world height rises by `jumpPower` (relative,
    // out-quadratic) and falls back, 2 × numJumps half-hops of duration / (2 × numJumps) seconds
    // each, back and forth.
    static std::shared_ptr<engine::Tweener> CreateJumpYTweener(engine::Transform& target, float jumpPower,
                                                               int numJumps, float duration, bool snapping);

    // Places the target for the progress of `yTween`: t = its elapsed fraction over all its
    // loops; x and z from `startedPosition` to `endPosition` by t; y = the height the vertical
    // tween has just set plus the out-quadratic share of `offsetY` at t.
    static void ProgressPositionDOJumpDynamic(engine::Transform& target, const engine::Tween& yTween,
                                              engine::Vector3 startedPosition, engine::Vector3 endPosition,
                                              float offsetY);
};

}  // namespace magicshop
