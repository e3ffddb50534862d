/*
 * Maps a tween's progress to its eased fraction, with both ends pinned to exactly 0 and 1.
 * Evaluate fills in defaults for the shape, then picks a formula; only the back and elastic curves
 * read the shape. Out curves are their In curves turned round through u = 1 - t, and InOut curves
 * join two half-size copies at the middle.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <numbers>

#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four arcs of one parabola, each shifted to its own lowest point and raised by a constant. At t =
// 0.5 the second applies: t becomes about -0.045, and the result is 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic curves: an amplitude below 1 would not reach the end value, so it is raised to 1.
float InElastic(float t, float amplitude, float period) {
    const float a = std::max(1.0f, amplitude);
    // This phase shift makes the wave arrive at exactly 1 when t is 1. It needs a to be at least 1
    // for asin; with a = 1 it is a quarter of the period, 0.075 for 0.3.
    const float s = period / (2.0f * kPi) * std::asin(1.0f / a);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period));
}

}  // namespace

float Evaluate(Ease ease, float t, EaseShape shape) {
    // Written as a negation so that NaN also gives 0. The pinned ends matter for curves that miss
    // them: InExpo's formula would give about 0.001 at 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // One field serves two curve families, as overshoot for back and amplitude for elastic; NaN
    // means not given and selects each family's own default.
    const float back = std::isnan(shape.overshootOrAmplitude) ? 1.70158f : shape.overshootOrAmplitude;
    const float amplitude = std::isnan(shape.overshootOrAmplitude) ? 1.0f : shape.overshootOrAmplitude;
    // The elastic formula divides by the period, so zero and negative values fall back to the
    // default.
    const float period = std::isnan(shape.period) || shape.period <= 0.0f ? 0.3f : shape.period;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            // The factor makes both halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives
            // 0.875. Higher powers need 4, 8 and 16 for the same reason.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - u * u * u * u;
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - u * u * u * u * u;
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - u * u);
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - 4.0f * u * u) + 1.0f) / 2.0f;
        case Ease::InElastic:
            return InElastic(t, amplitude, period);
        case Ease::OutElastic:
            return 1.0f - InElastic(u, amplitude, period);
        case Ease::InOutElastic:
            return t < 0.5f ? InElastic(2.0f * t, amplitude, period) / 2.0f
                            : 1.0f - InElastic(2.0f * u, amplitude, period) / 2.0f;
        case Ease::InBack:
            // Negative while t is below back / (back + 1), about 0.63 by default; at t = 0.5 the
            // result is about -0.088.
            return t * t * ((back + 1.0f) * t - back);
        case Ease::OutBack:
            return 1.0f - u * u * ((back + 1.0f) * u - back);
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would shrink the overshoot; the larger
            // factor brings it back to about a tenth of the range by default.
            const float s = back * 1.525f;
            if (t < 0.5f) return (2.0f * t) * (2.0f * t) * ((s + 1.0f) * 2.0f * t - s) / 2.0f;
            return 1.0f - (2.0f * u) * (2.0f * u) * ((s + 1.0f) * 2.0f * u - s) / 2.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(u);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // The first half is a falling bounce at double speed: t = 0.25 gives (1 - 0.765625) /
            // 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the cases above, which then runs linearly.
    return t;
}

}  // namespace engine

GRAVIK_REFLECT(engine::Ease, "Ease") {
    type.Values();
}
