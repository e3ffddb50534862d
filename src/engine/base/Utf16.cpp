/*
 * Converts between UTF-8 and UTF-16 and answers length, substring and search questions about UTF-8
 * text in UTF-16 units. Everything that reads UTF-8 steps through DecodeUtf8, advancing by the
 * bytes it reports, so malformed input is counted and replaced the same way everywhere. AppendUtf8
 * is the encoder for the way back; it does no checking, so callers must replace lone surrogates
 * first.
 */
#include "engine/base/Utf16.h"

#include <cstddef>
#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    size_t length;  // bytes consumed, at least 1
};

bool IsContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// Decodes the sequence starting at text[i]. A malformed sequence yields U+FFFD and consumes its
// longest valid prefix (at least one byte), so the next sequence starts cleanly.
Decoded DecodeUtf8(std::string_view text, size_t i) {
    uint8_t b0 = static_cast<uint8_t>(text[i]);
    if (b0 < 0x80) return {b0, 1};
    size_t needed;
    char32_t cp;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // Lead bytes C0 and C1 could only start overlong forms, so they fall through to the
    // replacement case.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        needed = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        needed = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        needed = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return {kReplacement, 1};
    }
    size_t length = 1;
    // length counts the bytes accepted so far and leaves out the one that failed. E2 82 41 yields
    // U+FFFD with length 2, and 41 is then read as its own character.
    for (size_t k = 0; k < needed; ++k, ++length) {
        if (i + length >= text.size()) return {kReplacement, length};
        uint8_t b = static_cast<uint8_t>(text[i + length]);
        bool ok = k == 0 ? (b >= lo && b <= hi) : IsContinuation(b);
        if (!ok) return {kReplacement, length};
        // Each continuation byte adds six bits: E2 82 AC goes 2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, length};
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Must agree with the surrogate branch in Utf8ToUtf16, or lengths and substring positions would
// drift from Utf16IndexOf results.
int UnitCount(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // No sequence produces more units than it has bytes, so this reservation is enough.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        Decoded d = DecodeUtf8(utf8, i);
        i += d.length;
        if (d.codePoint >= 0x10000) {
            // Splits the 20 bits left after the offset into two halves: U+1F600 gives 0xF600, then
            // D83D and DE00.
            char32_t v = d.codePoint - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(d.codePoint);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Only a starting size, as characters beyond ASCII need more bytes than units.
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

int Utf16Length(std::string_view utf8) {
    int units = 0;
    for (size_t i = 0; i < utf8.size();) {
        Decoded d = DecodeUtf8(utf8, i);
        i += d.length;
        units += UnitCount(d.codePoint);
    }
    return units;
}

std::string Utf16Substring(std::string_view utf8, int start, int length) {
    std::string out;
    if (length <= 0) return out;
    // 64-bit, so start + length cannot overflow int. A negative start is allowed and uses up part
    // of the length: -2 with length 3 keeps only unit 0.
    const int64_t first = start;
    const int64_t end = first + length;
    int64_t unit = 0;
    for (size_t i = 0; i < utf8.size() && unit < end;) {
        Decoded d = DecodeUtf8(utf8, i);
        int width = UnitCount(d.codePoint);
        // With a letter, a surrogate pair and a letter (units 0, 1-2, 3), start 0 and length 2
        // returns just the first letter, because the pair would end at 3.
        if (unit >= first && unit + width <= end) {
            if (d.codePoint == kReplacement)
                AppendUtf8(out, kReplacement);  // the source bytes may be malformed
            else
                out.append(utf8.substr(i, d.length));
        }
        i += d.length;
        unit += width;
    }
    return out;
}

int Utf16IndexOf(std::string_view haystack, std::string_view needle) {
    // Searching the converted text makes the position a unit index directly. Malformed bytes match
    // any U+FFFD here.
    std::u16string text = Utf8ToUtf16(haystack);
    std::u16string pattern = Utf8ToUtf16(needle);
    size_t pos = text.find(pattern);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

}  // namespace engine
