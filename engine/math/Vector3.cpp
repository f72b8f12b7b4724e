/*
 * Turns a vector towards another by a limited angle while changing its length by a separate limit.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Quaternion.h"

namespace engine {

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitudeDelta) {
    float lc = current.Magnitude(), lt = target.Magnitude();
    // A vector this short has no usable direction, so the step is a straight move.
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 a = current / lc, b = target / lt;
    float angle = std::acos(Mathf::Clamp(Dot(a, b), -1.0f, 1.0f));
    // From length 2 to 4 with a limit of 1 this gives 3, whatever the turn.
    float length = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
    if (angle <= maxRadians) return b * length;
    Vector3 axis = Cross(a, b);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Opposite directions: turn about any axis perpendicular to `a`, preferring up.
        axis = Cross(a, Up());
        // Up() fails when `a` is itself vertical.
        if (axis.SqrMagnitude() < 1e-12f) axis = Cross(a, Right());
    }
    Vector3 turned = Quaternion::AngleAxis(maxRadians * Mathf::Rad2Deg, axis) * a;
    return turned.Normalized() * length;
}

}  // namespace engine
