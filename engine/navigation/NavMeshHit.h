#pragma once
#include <limits>

#include "engine/math/Vector3.h"

namespace engine {

// The result of a nearest-walkable-point query. Without a hit, position is zero and distance
// infinite.
struct NavMeshHit {
    Vector3 position;
    float distance = std::numeric_limits<float>::infinity();
    bool hit = false;
};

}  // namespace engine
