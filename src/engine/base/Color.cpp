/*
 * Formats colours as text and converts between RGB and HSV. Both conversions split the hue circle
 * into six sectors, so a hue of 1/6 spans one sector.
 */
#include "engine/base/Color.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

namespace engine {

std::string Color::ToString() const {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", r, g, b, a);
}
std::string Color32::ToString() const {
    return fmt::format("RGBA({}, {}, {}, {})", r, g, b, a);
}
std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << c.ToString();
}
std::ostream& operator<<(std::ostream& out, Color32 c) {
    return out << c.ToString();
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    float max = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
    float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // A grey has no hue; returning here also avoids dividing by zero below.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (max == rgb.r)
        sector = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    h = sector / 6.0f;
    // Hues between magenta and red come out negative: (1, 0, 0.5) gives sector -0.5, hue -0.083,
    // wrapped to 0.917.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    // A non-finite hue would reach the sector cast below as NaN, which is undefined.
    h = std::isfinite(h) ? h - std::floor(h) : 0.0f;
    s = Mathf::Clamp01(s);
    v = Mathf::Clamp01(v);
    float scaled = h * 6.0f;
    // The remainder matters when a tiny negative hue wraps by rounding to exactly 1: scaled is
    // then 6, which must land in sector 0.
    int sector = static_cast<int>(scaled) % 6;
    float f = scaled - std::floor(scaled);
    // p is the lowest channel, q falls across the sector and t rises. Hue 0.5 at full s and v
    // gives sector 3, f 0, p 0, q 1: cyan.
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

}  // namespace engine
