/*
 * Reads or replaces one hue, saturation or value component by a round trip through HSV, and
 * inverts whole lists with the header's single-color version.
 */
#include "core/values/ColorX.h"

using namespace engine;

namespace Gravik {

namespace {

struct Hsv {
    float h, s, v;
};

Hsv ToHsv(const Color& color) {
    Hsv hsv{};
    Color::RGBToHSV(color, hsv.h, hsv.s, hsv.v);
    return hsv;
}

}  // namespace

Color ColorX::WithH(Color color, float h) {
    Hsv hsv = ToHsv(color);
    return Color::HSVToRGB(h, hsv.s, hsv.v);
}

Color ColorX::WithS(Color color, float s) {
    Hsv hsv = ToHsv(color);
    return Color::HSVToRGB(hsv.h, s, hsv.v);
}

Color ColorX::WithV(Color color, float v) {
    Hsv hsv = ToHsv(color);
    return Color::HSVToRGB(hsv.h, hsv.s, v);
}

float ColorX::GetH(Color color) {
    return ToHsv(color).h;
}

float ColorX::GetS(Color color) {
    return ToHsv(color).s;
}

float ColorX::GetV(Color color) {
    return ToHsv(color).v;
}

void ColorX::Invert(std::span<Color> colors) {
    // Works in place and sets alpha to 1: (0.2, 0.5, 1, 0.3) becomes (0.8, 0.5, 0, 1), so a second
    // call brings back the color but not the 0.3.
    for (Color& c : colors) c = Inverted(c);
}

std::vector<Color> ColorX::Inverted(std::span<const Color> colors) {
    std::vector<Color> out;
    out.reserve(colors.size());
    for (const Color& c : colors) out.push_back(Inverted(c));
    return out;
}

}  // namespace Gravik
