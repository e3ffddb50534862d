#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Gravik {

// Number helpers: chance rolls, grid rounding, remainders, bit fields, time texts, Base64.
struct NumberX {
    // True when a draw in [0, 1] from the shared generator is at most `percent` (a fraction), so
    // 1 always succeeds and a negative chance never does.
    static bool Roll(float percent);

    // Rounds to the nearest multiple of `nearest`, midpoints away from zero; 0 leaves it unchanged.
    static float RoundToNearest(float number, float nearest);
    // Cuts (towards zero, never rounds) to `digits` decimals.
    static float RoundToDecimals(float number, int digits);
    // Remainder in [0, mod) for a positive mod, also for negative numbers.
    static float Mod(float number, float mod);
    static bool Between(float value, float min, float max) { return min <= value && value <= max; }

    // Bit indices are taken modulo 32 (33 addresses bit 1).
    static bool GetBit(int32_t b, int index);
    static int32_t WithBit(int32_t b, int index, bool value);
    static int32_t WithBitFlipped(int32_t b, int index);
    // The byte forms cut the mask to 8 bits, so indices 8 to 31 read false and change nothing.
    static bool GetBit(uint8_t b, int index);
    static uint8_t WithBit(uint8_t b, int index, bool value);
    static int32_t ToMask(std::span<const int> bits);

    static bool IsEven(int number) { return (number & 1) == 0; }
    static bool IsOdd(int number) { return (number & 1) != 0; }
    // Float forms test the remainder by 2, so 2.5 counts as odd.
    static bool IsEven(float number);
    static bool IsOdd(float number);
    static bool IsWholeNumber(float number);

    // count + 1 marks from 0 to value in equal steps (a running sum); none for a count below 1.
    static std::optional<std::vector<float>> DivideEquallyBy(float value, int count);
    // "m:ss"; negative parts count as 0.
    static std::string TimeFromSeconds(int seconds);
    // Standard alphabet with padding, no line breaks.
    static std::string ToBase64String(std::span<const uint8_t> bytes);
};

}  // namespace Gravik
