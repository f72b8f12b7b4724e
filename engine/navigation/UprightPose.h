#pragma once
// Engine-internal: how navigation reads a transform that may only turn about the vertical axis.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace engine {

// The turn of a transform about the vertical axis, from where its forward axis points.
inline float UprightYawDegrees(const Transform& t) {
    Vector3 f = t.Forward();
    if (f.x * f.x + f.z * f.z < 1e-12f) return 0;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// World scale without mirroring.
inline Vector3 UprightScale(const Transform& t) {
    Vector3 s = t.LossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace engine
