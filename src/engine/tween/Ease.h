#pragma once
#include <cmath>

#include "engine/base/Enum.h"

namespace engine {

// The standard easing curves. Every curve maps 0 to 0 and 1 to 1 exactly, so a tween ends on
// its end value whatever the ease.
GRAVIK_ENUM(Ease, int, (Linear, 0), (InSine, 1), (OutSine, 2), (InOutSine, 3), (InQuad, 4), (OutQuad, 5),
            (InOutQuad, 6), (InCubic, 7), (OutCubic, 8), (InOutCubic, 9), (InQuart, 10), (OutQuart, 11),
            (InOutQuart, 12), (InQuint, 13), (OutQuint, 14), (InOutQuint, 15), (InExpo, 16), (OutExpo, 17),
            (InOutExpo, 18), (InCirc, 19), (OutCirc, 20), (InOutCirc, 21), (InElastic, 22), (OutElastic, 23),
            (InOutElastic, 24), (InBack, 25), (OutBack, 26), (InOutBack, 27), (InBounce, 28), (OutBounce, 29),
            (InOutBounce, 30));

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
