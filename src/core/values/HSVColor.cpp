/*
 * Converts colours between RGB and HSV and blends them in HSV. FromColor takes the hue in degrees
 * from the largest channel and stores it as a fraction of a turn; ToColor scales it back and
 * rebuilds the channels sector by sector. Lerp works on the HSV fields directly, so its result
 * still has to go through ToColor to become an engine colour.
 */
#include "core/values/HSVColor.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Mathf.h"

using namespace engine;

namespace Gravik {

HSVColor HSVColor::FromColor(const Color& color) {
    float r = color.r, g = color.g, b = color.b;
    float max = Mathf::Max(r, Mathf::Max(g, b));
    // Black has no hue or saturation, and leaving here keeps d / max below from dividing by zero.
    if (max <= 0.0f) return {0.0f, 0.0f, 0.0f, color.a};
    float min = Mathf::Min(r, Mathf::Min(g, b));
    float d = max - min;
    float h = 0.0f;
    if (max > min) {
        // Green is tested before blue and red, so a tie of green with another channel takes the
        // green sector's formula.
        if (g == max) {
            // For (0, 1, 0.5) this is 60 * 0.5 / 1 + 120 = 150 degrees, stored as about 0.417.
            h = 60.0f * (b - r) / d + 120.0f;
        } else if (b == max) {
            h = 60.0f * (r - g) / d + 240.0f;
        } else {
            h = 60.0f * (g - b) / d;
            // Red lies at both ends of the circle, so a blue lean comes out negative and moves to
            // the upper end: (1, 0, 0.5) gives -30, then 330.
            if (b > g) h += 360.0f;
        }
        if (h < 0.0f) h += 360.0f;
    }
    return {h * 0.0027777778f, d / max, max, color.a};
}

Color HSVColor::ToColor(const HSVColor& hsv) {
    float v = hsv.V;
    float r = v, g = v, b = v;
    if (hsv.S != 0.0f) {
        float dif = v * hsv.S;
        float min = v - dif;
        float h = hsv.H * 360.0f;
        // In each sector one channel stays at v, one at min, and the third ramps between them. Hue
        // 0.25 with full saturation and value is 90 degrees: r = (120 - 90) / 60 = 0.5, g = 1, b =
        // 0.
        if (h < 60.0f) {
            r = v, g = min + h * dif / 60.0f, b = min;
        } else if (h < 120.0f) {
            r = min + (120.0f - h) * dif / 60.0f, g = v, b = min;
        } else if (h < 180.0f) {
            r = min, g = v, b = min + (h - 120.0f) * dif / 60.0f;
        } else if (h < 240.0f) {
            r = min, g = min + (240.0f - h) * dif / 60.0f, b = v;
        } else if (h < 300.0f) {
            r = min + (h - 240.0f) * dif / 60.0f, g = min, b = v;
        } else if (h <= 360.0f) {
            // The full turn is included because Lerp can return a hue of exactly 1, which must
            // read as red.
            r = v, g = min, b = min + (360.0f - h) * dif / 60.0f;
        } else {
            r = g = b = 0.0f;
        }
    }
    return {Mathf::Clamp01(r), Mathf::Clamp01(g), Mathf::Clamp01(b), hsv.A};
}

HSVColor HSVColor::Lerp(const HSVColor& a, const HSVColor& b, float t) {
    t = Mathf::Clamp01(t);
    float h;
    float s;
    if (a.V == 0.0f) {
        h = b.H;
        s = b.S;
    } else if (b.V == 0.0f) {
        h = a.H;
        s = a.S;
    } else {
        s = Mathf::LerpUnclamped(a.S, b.S, t);
        if (a.S == 0.0f) {
            h = b.H;
        } else if (b.S == 0.0f) {
            h = a.H;
        } else {
            float angle = Mathf::LerpAngle(a.H * 360.0f, b.H * 360.0f, t);
            // Brought into [0, 360] by whole turns (360 itself stays). A remainder, not a loop
            // of steps, so a huge hue cannot hang.
            if (angle < 0.0f) {
                angle = std::fmod(angle, 360.0f);
                if (angle < 0.0f) angle += 360.0f;
            } else if (angle > 360.0f) {
                angle = std::fmod(angle, 360.0f);
                if (angle == 0.0f) angle = 360.0f;
            }
            h = angle / 360.0f;
        }
    }
    return {h, s, Mathf::LerpUnclamped(a.V, b.V, t), Mathf::LerpUnclamped(a.A, b.A, t)};
}

std::string HSVColor::ToString() const {
    return Format("H:{0} S:{1} V:{2}", H, S, V);
}

}  // namespace Gravik
