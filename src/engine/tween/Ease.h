#pragma once
#include <cmath>

namespace engine {

// The standard easing curves. Every curve maps 0 to 0 and 1 to 1 exactly, so a tween ends on
// its end value whatever the ease.
enum class Ease {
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

// What a tween uses when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Shape settings: overshoot for the Back curves, amplitude and period for the Elastic ones. NaN
// means the curve's usual value.
struct EaseShape {
    float overshootOrAmplitude = NAN;
    float period = NAN;
};

// The eased progress for t in [0, 1] (t is clamped).
float Evaluate(Ease ease, float t, EaseShape shape = {});

}  // namespace engine
