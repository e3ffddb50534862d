#pragma once
#include <string>

#include "engine/base/Color.h"

namespace Gravik {

// A colour as hue (a fraction of a full turn), saturation, value and alpha.
struct HSVColor {
    float H = 0.0f;
    float S = 0.0f;
    float V = 0.0f;
    float A = 0.0f;

    constexpr HSVColor() = default;
    constexpr HSVColor(float h, float s, float v, float a = 1.0f) : H(h), S(s), V(v), A(a) {}
    explicit HSVColor(const engine::Color& color) : HSVColor(FromColor(color)) {}

    static HSVColor FromColor(const engine::Color& color);
    // Channels clamped to [0, 1]; a hue above a full turn gives black.
    engine::Color ToColor() const { return ToColor(*this); }
    static engine::Color ToColor(const HSVColor& hsv);
    // Hue along the shorter arc; t clamped to [0, 1]. A black end takes its hue and saturation
    // from the other end, a grey end its hue.
    static HSVColor Lerp(const HSVColor& a, const HSVColor& b, float t);

    // "H:0.5 S:1 V:1" (alpha is not shown).
    std::string ToString() const;
};

}  // namespace Gravik
