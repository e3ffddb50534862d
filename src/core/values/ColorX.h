#pragma once
#include <span>
#include <vector>

#include "engine/base/Color.h"

namespace Gravik {

struct ColorX {
    static engine::Color WithR(engine::Color color, float r) { return {r, color.g, color.b, color.a}; }
    static engine::Color WithG(engine::Color color, float g) { return {color.r, g, color.b, color.a}; }
    static engine::Color WithB(engine::Color color, float b) { return {color.r, color.g, b, color.a}; }
    static engine::Color WithA(engine::Color color, float a) { return {color.r, color.g, color.b, a}; }
    // The channel given in 0..255.
    static engine::Color WithR32(engine::Color color, int r) { return WithR(color, r / 255.0f); }
    static engine::Color WithG32(engine::Color color, int g) { return WithG(color, g / 255.0f); }
    static engine::Color WithB32(engine::Color color, int b) { return WithB(color, b / 255.0f); }
    static engine::Color WithA32(engine::Color color, int a) { return WithA(color, a / 255.0f); }

    // Through the engine's hue, saturation and value conversion; the result is opaque.
    static engine::Color WithH(engine::Color color, float h);
    static engine::Color WithS(engine::Color color, float s);
    static engine::Color WithV(engine::Color color, float v);
    static float GetH(engine::Color color);
    static float GetS(engine::Color color);
    static float GetV(engine::Color color);

    // The mean of the two on all four channels.
    static engine::Color Mix(engine::Color color, engine::Color other) { return (color + other) / 2.0f; }
    // Opaque.
    static engine::Color Inverted(engine::Color color) {
        return {1.0f - color.r, 1.0f - color.g, 1.0f - color.b, 1.0f};
    }
    static void Invert(std::span<engine::Color> colors);
    static std::vector<engine::Color> Inverted(std::span<const engine::Color> colors);
    // Every channel at least 0 (NaN is not valid).
    static bool IsValid(engine::Color color) {
        return color.r >= 0.0f && color.g >= 0.0f && color.b >= 0.0f && color.a >= 0.0f;
    }
};

}  // namespace Gravik
