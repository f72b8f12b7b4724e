#pragma once
#include <cstdint>

namespace engine {

// The standard easing curves. Each maps the elapsed fraction of a tween (0 to 1) to the fraction of
// the change applied; Back and Elastic overshoot, every curve gives exactly 0 at 0 and 1 at 1.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a tween gets unless told otherwise. Sequences are linear by default and jumps are
// linear in their horizontal travel.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for `fraction`; fractions outside [0, 1] are clamped.
float EvaluateEase(Ease ease, float fraction);

// Readable name ("OutQuad"), for messages and inspectors.
const char* EaseName(Ease ease);

}  // namespace engine
