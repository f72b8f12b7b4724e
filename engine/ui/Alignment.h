#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// Where content sits inside a rectangle: text inside its label, children inside a layout group.
// Stored in files as its integer value.
enum class Alignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// The alignment as a point across the rectangle: (0, 0) lower left, (1, 1) upper right.
inline Vector2 AlignmentPoint(Alignment alignment) {
    int i = static_cast<int>(alignment);
    if (i < 0 || i > 8) i = 4;
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
