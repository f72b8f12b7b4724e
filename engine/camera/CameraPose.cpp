/*
 * Blends two placements part by part; the position is not clamped, so t beyond 0 to 1 overshoots.
 */
#include "engine/camera/CameraPose.h"

namespace engine {

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
    return {Vector3::LerpUnclamped(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
            LensSettings::Lerp(a.lens, b.lens, t)};
}

}  // namespace engine
