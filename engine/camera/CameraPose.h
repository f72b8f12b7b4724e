#pragma once
#include "engine/camera/LensSettings.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Where a camera is, where it looks and through which lens.
struct CameraPose {
    Vector3 position;
    Quaternion rotation;
    LensSettings lens;

    // `t` of the way from `a` to `b`: positions and lenses in a straight line, rotations along
    // the shorter arc.
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

}  // namespace engine
