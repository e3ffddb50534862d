#pragma once
#include <string>

namespace Gravik {

// Clamps, interpolations, easing curves and an integer remainder over floats.
struct MathX {
    // `min` when val compares below it, else `max` when it compares above it, else val.
    template <typename T>
    static const T& Clamp(const T& val, const T& min, const T& max) {
        if (val < min) return min;
        if (max < val) return max;
        return val;
    }

    // `from` below 0, `to` above 1.
    static float Lerp(float from, float to, float value);
    static float LerpUnclamped(float from, float to, float value) {
        return to * value + (1.0f - value) * from;
    }
    // Clamped to the ends in the direction from `from` to `to`.
    static float InverseLerp(float from, float to, float value);
    static float InverseLerpUnclamped(float from, float to, float value) {
        return (value - from) / (to - from);
    }
    static float SmoothStep(float from, float to, float value);
    static float SmoothStepUnclamped(float from, float to, float value);
    // Maps value from [from2, to2] onto [from, to]; the clamped form first clamps value into the
    // source range.
    static float SuperLerp(float from, float to, float from2, float to2, float value);
    static float SuperLerpUnclamped(float from, float to, float from2, float to2, float value);

    // Eases: clamped lerps with a shaped fraction.
    static float Hermite(float start, float end, float value);
    static float Sinerp(float start, float end, float value);
    static float Coserp(float start, float end, float value);
    // Overshoots `end` and settles on it at value 1.
    static float Berp(float start, float end, float value);
    static float Bounce(float x);
    // Degrees along the shorter way round; the result is not wrapped.
    static float Clerp(float start, float end, float value);
    static float GaussFalloff(float distance, float inRadius);

    static bool Approx(float val, float about, float range);
    static bool Approximately(float x, float other, float delta);
    static bool Approximately(float a, float other);

    // Remainder in [0, other) for a positive divisor; 0 for a divisor of 0.
    static int Mod(int self, int other);

    // "2 minutes 5 seconds"; empty for 0 or less.
    static std::string ConvertSeconds(int time);
};

}  // namespace Gravik
