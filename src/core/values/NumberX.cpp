/*
 * Collects stateless number helpers, apart from Roll, which draws from the engine's random
 * generator. The bit functions share BitMask, which wraps the index, and work on unsigned copies,
 * so they return a new value and leave the caller's unchanged. DivideEquallyBy and ToBase64String
 * log an error on input they consider empty or too small, but only the first signals it in its
 * return value.
 */
#include "core/values/NumberX.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

using namespace engine;

namespace Gravik {

namespace {

uint32_t BitMask(int index) {
    // The wrap keeps the shift below the width of the type, where a larger shift would be
    // undefined; index -1 addresses bit 31.
    return 1u << (static_cast<uint32_t>(index) & 31u);
}

}  // namespace

bool NumberX::Roll(float percent) {
    return Random::value() <= percent;
}

float NumberX::RoundToNearest(float number, float nearest) {
    // Zero has no reciprocal, so it must leave before the division. For 7.3 and 0.5, p is 14.6,
    // rounded to 15, and the result 7.5.
    if (nearest == 0.0f) return number;
    float r = 1.0f / nearest;
    float p = number * r;
    // std::round takes halves away from zero, unlike the engine's Round.
    return static_cast<float>(std::round(static_cast<double>(p))) / r;
}

float NumberX::RoundToDecimals(float number, int digits) {
    // Negative digits cut whole places: 1234 with -2 scales to 12.34, is cut to 12 and returns
    // 1200.
    double scale = std::pow(10.0, digits);
    return static_cast<float>(std::trunc(number * scale) / scale);
}

float NumberX::Mod(float number, float mod) {
    // The inner remainder keeps the sign of number, so mod is added and the remainder taken again:
    // -1 by 3 goes -1, 2, 2, and 4 by 3 goes 1, 4, 1.
    return std::fmod(std::fmod(number, mod) + mod, mod);
}

bool NumberX::GetBit(int32_t b, int index) {
    return (static_cast<uint32_t>(b) & BitMask(index)) != 0;
}

int32_t NumberX::WithBit(int32_t b, int index, bool value) {
    uint32_t bits = static_cast<uint32_t>(b);
    bits = value ? bits | BitMask(index) : bits & ~BitMask(index);
    return static_cast<int32_t>(bits);
}

int32_t NumberX::WithBitFlipped(int32_t b, int index) {
    return static_cast<int32_t>(static_cast<uint32_t>(b) ^ BitMask(index));
}

bool NumberX::GetBit(uint8_t b, int index) {
    return (b & (BitMask(index) & 0xFFu)) != 0;
}

uint8_t NumberX::WithBit(uint8_t b, int index, bool value) {
    uint8_t mask = static_cast<uint8_t>(BitMask(index) & 0xFFu);
    return static_cast<uint8_t>(value ? b | mask : b & ~mask);
}

int32_t NumberX::ToMask(std::span<const int> bits) {
    uint32_t mask = 0;
    // Bits are joined with OR, so repeats do no harm: {0, 2, 2} gives 5, and an empty list gives
    // 0.
    for (int bit : bits) mask |= BitMask(bit);
    return static_cast<int32_t>(mask);
}

bool NumberX::IsEven(float number) {
    return std::fmod(number, 2.0f) == 0.0f;
}

bool NumberX::IsOdd(float number) {
    return std::fmod(number, 2.0f) != 0.0f;
}

bool NumberX::IsWholeNumber(float number) {
    return std::fmod(number, 1.0f) == 0.0f;
}

std::optional<std::vector<float>> NumberX::DivideEquallyBy(float value, int count) {
    if (count < 1) {
        Log::Error(Format("Count cannot be smaller than 1! (Count: {0})", count));
        return std::nullopt;
    }
    // The vector starts zeroed, which supplies the first mark. For 10 and 4 the marks are 0, 2.5,
    // 5, 7.5 and 10; rounding in the running sum can leave the last one slightly off value.
    std::vector<float> marks(static_cast<size_t>(count) + 1);
    float step = value / static_cast<float>(count);
    for (size_t i = 1; i < marks.size(); ++i) marks[i] = marks[i - 1] + step;
    return marks;
}

std::string NumberX::TimeFromSeconds(int seconds) {
    int minutes = seconds / 60;
    int rest = seconds % 60;
    if (minutes < 0) minutes = 0;
    if (rest < 0) rest = 0;
    return Format("{0}:{1}", minutes, rest < 10 ? "0" + std::to_string(rest) : std::to_string(rest));
}

std::string NumberX::ToBase64String(std::span<const uint8_t> bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Empty input is logged but still returns, with an empty string.
    if (bytes.empty()) Log::Error("Bytes array has a length of 0.");
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form 24 bits, read back as four groups of 6 from the top down.
        uint32_t triple = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        out += kAlphabet[(triple >> 6) & 63];
        out += kAlphabet[triple & 63];
    }
    size_t left = bytes.size() - i;
    if (left > 0) {
        // One or two bytes remain, and the missing ones count as zero bits. A single byte 0x4D
        // gives indices 19 and 16, so "TQ==".
        uint32_t triple = uint32_t{bytes[i]} << 16;
        if (left == 2) triple |= uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        out += left == 2 ? kAlphabet[(triple >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace Gravik
