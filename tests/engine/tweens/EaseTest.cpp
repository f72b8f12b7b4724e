/*
 * Checks the easing curves and the range mapping built on them against numbers worked out by hand.
 * One table gives each curve its expected values at a quarter and at half; the first two tests
 * walk it, also probing the ends and fractions beyond them. The remaining tests use relations
 * instead: mirror symmetry about the middle, and EasedValue stretching a curve over a start and an
 * end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tweens/Ease.h"
#include "engine/tweens/Tweens.h"

using namespace engine;

namespace {

// One row per curve. Out rows mirror the In rows, so OutBounce at 0.5 is 1 - 0.234375 = 0.765625.
struct EaseCase {
    Ease ease;
    float atHalf;     // the curve's value at 0.5, worked out by hand from its formula
    float atQuarter;  // and at 0.25
};

// Values from the standard formulas (Back overshoot 1.70158, Elastic periods 2π/3 and 2π/4.5,
// Bounce 7.5625 / 2.75).
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f, 0.25f},
    {Ease::InSine, 0.29289322f, 0.07612047f},
    {Ease::OutSine, 0.70710678f, 0.38268343f},
    {Ease::InOutSine, 0.5f, 0.14644661f},
    {Ease::InQuad, 0.25f, 0.0625f},
    {Ease::OutQuad, 0.75f, 0.4375f},
    {Ease::InOutQuad, 0.5f, 0.125f},
    {Ease::InCubic, 0.125f, 0.015625f},
    {Ease::OutCubic, 0.875f, 0.578125f},
    {Ease::InOutCubic, 0.5f, 0.0625f},
    {Ease::InQuart, 0.0625f, 0.00390625f},
    {Ease::OutQuart, 0.9375f, 0.68359375f},
    {Ease::InOutQuart, 0.5f, 0.03125f},
    {Ease::InQuint, 0.03125f, 0.0009765625f},
    {Ease::OutQuint, 0.96875f, 0.76269531f},
    {Ease::InOutQuint, 0.5f, 0.015625f},
    {Ease::InExpo, 0.03125f, 0.0055242717f},
    {Ease::OutExpo, 0.96875f, 0.82322330f},
    {Ease::InOutExpo, 0.5f, 0.015625f},
    {Ease::InCirc, 0.13397460f, 0.03175416f},
    {Ease::OutCirc, 0.86602540f, 0.66143783f},
    {Ease::InOutCirc, 0.5f, 0.06698730f},
    {Ease::InElastic, -0.015625f, -0.0055242717f},
    {Ease::OutElastic, 1.015625f, 0.91161165f},
    {Ease::InOutElastic, 0.5f, 0.011969444f},
    {Ease::InBack, -0.0876975f, -0.06413656f},
    {Ease::OutBack, 1.0876975f, 0.81740969f},
    {Ease::InOutBack, 0.5f, -0.09968184f},
    {Ease::InBounce, 0.234375f, 0.02734375f},
    {Ease::OutBounce, 0.765625f, 0.47265625f},
    {Ease::InOutBounce, 0.5f, 0.1171875f},
};

}  // namespace

TEST(Eases, EveryCurveStartsAtZeroEndsAtOneAndPassesItsKnownValues) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f) << "a finished tween must land exactly on its end value";
        // The tolerance absorbs float rounding only. For InBack at 0.5 the formula gives 2.70158 *
        // 0.125 - 1.70158 * 0.25 = -0.0876975.
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 2e-6f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.atQuarter, 2e-6f);
    }
}

TEST(Eases, TheTableCoversEveryCurveAndFractionsOutsideAreClamped) {
    // Relies on InOutBounce being the last enumerator and on numbering from zero without gaps; a
    // curve inserted before it raises the expected count until it gets a row.
    EXPECT_EQ(std::size(kCases), static_cast<size_t>(Ease::InOutBounce) + 1);
    for (const EaseCase& c : kCases) {
        EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f) << EaseName(c.ease);
        EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.0f) << EaseName(c.ease);
    }
}

TEST(Eases, InOutCurvesAreSymmetricAboutTheMiddle) {
    const Ease symmetric[] = {Ease::InOutSine,   Ease::InOutQuad, Ease::InOutCubic,  Ease::InOutQuart,
                              Ease::InOutQuint,  Ease::InOutExpo, Ease::InOutCirc,   Ease::InOutBack,
                              Ease::InOutBounce, Ease::Linear,    Ease::InOutElastic};
    // Point symmetry about (0.5, 0.5) means f(t) + f(1 - t) = 1; InOutQuad at 0.1 and 0.9 gives
    // 0.02 + 0.98.
    for (Ease e : symmetric)
        for (float t : {0.1f, 0.2f, 0.3f, 0.4f})
            EXPECT_NEAR(EvaluateEase(e, t) + EvaluateEase(e, 1 - t), 1.0f, 1e-5f)
                << EaseName(e) << " at " << t;
}

TEST(Eases, EasedValueMapsTheFractionOntoTheRange) {
    // OutQuad at 0.5 is 0.75, so the result is 2 + (6 - 2) * 0.75 = 5.
    EXPECT_FLOAT_EQ(Tweens::EasedValue(2, 6, 0.5f, Ease::OutQuad), 5.0f);
    // Compared without tolerance, because start + (end - start) can miss the end by a rounding
    // step in floats.
    EXPECT_EQ(Tweens::EasedValue(0.1f, 0.3f, 1.0f, Ease::InQuad), 0.3f) << "exact end";
    EXPECT_EQ(Tweens::EasedValue(0.1f, 0.3f, 0.0f, Ease::InQuad), 0.1f) << "exact start";
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}
