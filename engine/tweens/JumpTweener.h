#pragma once
// Engine-internal: the jump behind Tweens::Jump and Tweens::JumpLocal.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/tweens/Tweener.h"

namespace engine {
class Transform;
}

namespace engine::tweening {

// Moves a transform to a point along hops. x and z (and the straight line in y) follow the eased
// fraction of the tween, linear by default; on top of the line each hop rises out-quadratically to
// `power` above it at the hop's middle and falls in-quadratically back, the parabola 4u(1 - u) of
// the hop's fraction u. The end point is met exactly.
class JumpTweener final : public Tweener {
public:
    JumpTweener(Transform& transform, bool local, Vector3 endValue, float power, int hops, float duration);

protected:
    void Startup() override;
    void ApplyAt(std::int64_t incrementalLoops, float eased) override;

private:
    Transform* transform_;
    bool local_;
    Vector3 endInput_;
    float power_;
    int hops_;
    Vector3 start_{};
    Vector3 end_{};
};

}  // namespace engine::tweening
