/*
 * Blends floats along straight lines and curves, and adds tolerance comparisons, an integer
 * remainder and a duration text. The eases reshape the fraction first and then pass it to a plain
 * lerp, while the Unclamped forms skip the range checks and so extrapolate. No state is kept, so
 * calls may come in any order.
 */
#include "core/values/MathX.h"

#include <cmath>
#include <cstdint>

#include "engine/base/Mathf.h"

using namespace engine;

namespace Gravik {

float MathX::Lerp(float from, float to, float value) {
    if (value < 0.0f) return from;
    if (value > 1.0f) return to;
    return from + (to - from) * value;
}

float MathX::InverseLerp(float from, float to, float value) {
    // Descending ranges need the tests mirrored. From 10 to 0, a value of 12 gives 0, -1 gives 1,
    // and 4 gives -6 / -10 = 0.6.
    if (from < to) {
        if (value < from) return 0.0f;
        if (value > to) return 1.0f;
    } else {
        if (value < to) return 1.0f;
        if (value > from) return 0.0f;
    }
    return (value - from) / (to - from);
}

float MathX::SmoothStep(float from, float to, float value) {
    if (value < 0.0f) return from;
    if (value > 1.0f) return to;
    return SmoothStepUnclamped(from, to, value);
}

float MathX::SmoothStepUnclamped(float from, float to, float value) {
    // The cubic is flat at 0 and 1, so motion starts and stops gently: 0.25 becomes 0.0625 * 2.5 =
    // 0.15625.
    float t = value * value * (3.0f - 2.0f * value);
    return t * to + (1.0f - t) * from;
}

float MathX::SuperLerp(float from, float to, float from2, float to2, float value) {
    // Clamp needs its lower bound first, so a descending source range swaps the two. The mapping
    // itself handles either direction.
    if (from2 < to2) {
        value = Mathf::Clamp(value, from2, to2);
    } else {
        value = Mathf::Clamp(value, to2, from2);
    }
    return SuperLerpUnclamped(from, to, from2, to2, value);
}

float MathX::SuperLerpUnclamped(float from, float to, float from2, float to2, float value) {
    return from + (to - from) * ((value - from2) / (to2 - from2));
}

float MathX::Hermite(float start, float end, float value) {
    return Mathf::Lerp(start, end, value * value * (3.0f - 2.0f * value));
}

float MathX::Sinerp(float start, float end, float value) {
    // A quarter sine wave starts fast and slows towards the end: 0.5 gives about 0.71. Coserp is
    // its mirror and gives about 0.29.
    return Mathf::Lerp(start, end, std::sin(value * Mathf::PI * 0.5f));
}

float MathX::Coserp(float start, float end, float value) {
    return Mathf::Lerp(start, end, 1.0f - std::cos(value * Mathf::PI * 0.5f));
}

float MathX::Berp(float start, float end, float value) {
    // Clamping comes first because a value above 1 would give pow a negative base with a
    // fractional exponent, which is NaN. At 1 the sine term fades to 0 and f is exactly 1.
    float v = Mathf::Clamp01(value);
    float f = (std::sin(v * Mathf::PI * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
              (1.0f + 1.2f * (1.0f - v));
    return start + (end - start) * f;
}

float MathX::Bounce(float x) {
    return std::fabs(std::sin(6.28f * (x + 1.0f) * (x + 1.0f)) * (1.0f - x));
}

float MathX::Clerp(float start, float end, float value) {
    float delta = end - start;
    // From 350 to 10 the difference is -340, so the path becomes 10 + 10 = 20 degrees forward, and
    // halfway gives 360.
    if (delta < -180.0f) return start + ((360.0f - start) + end) * value;
    if (delta > 180.0f) return start - ((360.0f - end) + start) * value;
    return start + delta * value;
}

float MathX::GaussFalloff(float distance, float inRadius) {
    // The small offset keeps the result just below 1 even at distance 0 (about 0.94); at inRadius
    // it has dropped to about 0.003.
    return Mathf::Clamp01(std::pow(360.0f, -(std::pow(distance / inRadius, 2.5f) + 0.01f)));
}

bool MathX::Approx(float val, float about, float range) {
    return std::fabs(val - about) < range;
}

bool MathX::Approximately(float x, float other, float delta) {
    return std::fabs(x - other) < delta;
}

bool MathX::Approximately(float a, float other) {
    return Mathf::Approximately(a, other);
}

int MathX::Mod(int self, int other) {
    if (other == 0) return 0;
    // Wide enough that neither the remainder of INT_MIN by -1 nor the sum can overflow.
    int64_t divisor = other;
    // Adding the divisor lifts a negative remainder, and the second remainder undoes that for the
    // others: -1 by 3 goes -1, 2, 2. A negative divisor gives a result from just above it up to 0.
    return static_cast<int>((static_cast<int64_t>(self) % divisor + divisor) % divisor);
}

std::string MathX::ConvertSeconds(int time) {
    int minutes = time / 60;
    int seconds = time % 60;
    std::string text;
    if (time >= 60) text += std::to_string(minutes) + " minute" + (minutes > 1 ? "s " : " ");
    if (seconds > 0) text += std::to_string(seconds) + " second" + (seconds > 1 ? "s " : " ");
    // Each part ends in a space, so the last one is cut; the check protects pop_back when neither
    // part was written.
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace Gravik
