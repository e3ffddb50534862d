/*
 * Defines a float colour for arithmetic and an 8-bit one for storage, with implicit conversions
 * both ways. Calculations run on the float form, whose operators work channel by channel and do
 * not clamp, so results may leave [0, 1] until they are converted to bytes. Only the conversion to
 * bytes loses precision.
 */
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/base/Mathf.h"

namespace engine {

struct Color32;

// Linear RGBA with float components, nominally in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Leaves all four channels at 0, so a default colour is transparent black, whereas the
    // constructor below gives an opaque one when alpha is left out.
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Perceived brightness of the colour.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // The largest of r, g and b (alpha ignored).
    float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    std::string ToString() const;

    // Blends alpha like the other channels. A t outside [0, 1] carries on past the ends: from 0.2
    // to 0.6 with t = 2 gives 1.0.
    static Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Clamps t first, so the result stays between the two colours.
    static Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // Hue, saturation and value, each in [0, 1]; alpha is ignored.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Opaque colour from hue (wrapped into [0, 1); a non-finite hue is 0), saturation and value
    // (clamped to [0, 1]).
    static Color HSVToRGB(float h, float s, float v);
};

inline Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Tints one colour by another, alpha included: multiplying by an opaque colour keeps the alpha,
// and by white changes nothing.
inline Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Scales alpha too, so halving an opaque colour also makes it half transparent. To dim the colour
// alone, restore the alpha afterwards.
inline Color operator*(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a * f};
}
inline Color operator*(float f, const Color& c) {
    return c * f;
}
inline Color operator/(const Color& c, float f) {
    return {c.r / f, c.g / f, c.b / f, c.a / f};
}
inline Color& operator+=(Color& x, const Color& y) {
    return x = x + y;
}
inline Color& operator-=(Color& x, const Color& y) {
    return x = x - y;
}
inline Color& operator*=(Color& x, const Color& y) {
    return x = x * y;
}
inline Color& operator*=(Color& x, float f) {
    return x = x * f;
}
// Compares exactly, without a tolerance, so colours reached by different calculations may differ
// in the last bits; a NaN channel makes a colour unequal even to itself.
inline bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}
std::ostream& operator<<(std::ostream& out, const Color& c);

// 8 bits per channel, as stored in textures and files.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    // Transparent black, as for the float colour; the constructor below has no default alpha, so
    // it must be given.
    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    // Each channel clamped to [0, 1] and rounded to the nearest step.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Implicit, so the float operators take byte colours too: adding two of them gives a float
    // Color that can exceed 1. Converting a byte to float and back returns the same byte, as 128
    // becomes about 0.502 and rounds to 128 again.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    std::string ToString() const;

private:
    static uint8_t ToByte(float f) {
        // NaN counts as 0 (the comparison below fails for it).
        if (!(f > 0.0f)) return 0;
        // Caught before the cast, since converting a float beyond the byte's range is undefined;
        // this also covers infinity.
        if (f >= 1.0f) return 255;
        // Adding a half turns the cast's truncation into rounding: 0.5 gives 127.5 + 0.5 = 128.
        return static_cast<uint8_t>(f * 255.0f + 0.5f);
    }
};

inline bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(Color32 x, Color32 y) {
    return !(x == y);
}
std::ostream& operator<<(std::ostream& out, Color32 c);

}  // namespace engine
