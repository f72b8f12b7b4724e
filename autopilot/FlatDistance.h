#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace magicshop::autopilot {

// Distance on the floor: the autopilot plans in the plane and ignores heights.
inline float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace magicshop::autopilot
