/*
 * Weighs and repeats rotations for rotation tweens: the first loop blends start to end directly,
 * while later incremental loops move the start on by Power before blending.
 */
#include "engine/tweens/ValueTweener.h"

#include <algorithm>
#include <cmath>

namespace engine::tweening {

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (t == 0) return a;
    if (t == 1) return b;
    float d = Quaternion::Dot(a, b);
    if (d < 0) {  // the shortest way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    // Nearly equal rotations make sin(theta) approach zero, so linear weights replace the
    // division.
    if (d > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(std::min(d, 1.0f));
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Power(Quaternion q, double times) {
    q = q.Normalized();
    // q and -q are the same rotation; w >= 0 keeps the angle at 180 degrees or less.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    float half = std::acos(std::clamp(q.w, -1.0f, 1.0f));
    float s = std::sin(half);
    if (s < 1e-6f) return Quaternion::Identity();
    Vector3 axis{q.x / s, q.y / s, q.z / s};
    double degrees = 2.0 * half * Mathf::Rad2Deg * times;
    // Reduced while still a double, so that large loop counts keep their precision; 720 degrees is
    // a quaternion's full period.
    return Quaternion::AngleAxis(static_cast<float>(std::fmod(degrees, 720.0)), axis);
}

}  // namespace engine::tweening
