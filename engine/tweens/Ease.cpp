/*
 * Maps the elapsed fraction of a tween to the fraction of the change to apply, and gives each
 * curve a printable name. EvaluateEase settles both ends first and then picks a formula by enum
 * value, so the formulas see only fractions strictly between 0 and 1. The power and bounce curves
 * share small helpers, where the in and out forms mirror each other and an in-out form joins two
 * half-size copies at the middle. Nothing is kept between calls.
 */
#include "engine/tweens/Ease.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kHalfPi = Mathf::PI / 2;

// Four parabolas of equal steepness, each shifted to its own centre and raised so that neighbours
// meet at 1. Since n1 is d1 squared, the first arc reaches 1 at t = 1 / 2.75, and the second gives
// 0.25 + 0.75 = 1 at the same point.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Multiplies n - 1 times, so n must be at least 1; the callers pass 2 to 5.
float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float InPower(float t, int n) {
    return Power(t, n);
}
float OutPower(float t, int n) {
    return 1 - Power(1 - t, n);
}
// Both halves give 0.5 at the middle. For n = 3, t = 0.25 gives 0.5 cubed / 2 = 0.0625 and t =
// 0.75 gives 1 - 0.0625 = 0.9375.
float InOutPower(float t, int n) {
    if (t < 0.5f) return Power(2 * t, n) / 2;
    return 1 - Power(2 - 2 * t, n) / 2;
}

}  // namespace

// The lower test is negated so that NaN, which fails every comparison, also gives 0 instead of
// reaching a formula.
float EvaluateEase(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween lands on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(Mathf::PI * t) - 1) / 2;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        // The formula tends to 2^-10, not 0, as t nears 0; the early return above supplies the
        // exact 0.
        case Ease::InExpo:
            return std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InElastic: {
            constexpr float c4 = 2 * Mathf::PI / 3;
            return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            constexpr float c4 = 2 * Mathf::PI / 3;
            return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
        }
        // At t = 0.5 the sine's argument is -pi / 2, so s is -1 and both branches give 0.5.
        case Ease::InOutElastic: {
            constexpr float c5 = 2 * Mathf::PI / 4.5f;
            float s = std::sin((20 * t - 11.125f) * c5);
            return t < 0.5f ? -(std::exp2(20 * t - 10) * s) / 2 : (std::exp2(-20 * t + 10) * s) / 2 + 1;
        }
        // The two coefficients differ by 1, which brings the curve to 1 at the end. It is negative
        // while t is below 1.70158 / 2.70158, about 0.63.
        case Ease::InBack: {
            constexpr float c3 = kBackOvershoot + 1;
            return c3 * t * t * t - kBackOvershoot * t * t;
        }
        case Ease::OutBack: {
            constexpr float c3 = kBackOvershoot + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c2 = kBackOvershoot * 1.525f;
            if (t < 0.5f) return (4 * t * t * ((c2 + 1) * 2 * t - c2)) / 2;
            float u = 2 * t - 2;
            return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then behaves as linear.
    return t;
}

const char* EaseName(Ease ease) {
    static constexpr const char* kNames[] = {
        "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    // This checks the count, not the order: the names are looked up by enum value, so both lists
    // must be reordered together.
    static_assert(std::size(kNames) == static_cast<size_t>(Ease::InOutBounce) + 1, "one name per ease");
    auto index = static_cast<size_t>(ease);
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

}  // namespace engine
