#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// The outline a collider gives the physics world, in the collider's own unscaled frame. The world
// scales it by the transform's scale and lays it on the floor (x-z) plane; heights are ignored.
struct ColliderShape {
    enum class Kind { Box, Circle };

    Kind kind = Kind::Box;
    Vector3 center{};
    Vector3 size{1, 1, 1};  // boxes: full extents along the collider's x and z axes
    float radius = 0.5f;    // circles

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
