/*
 * Turns a piece of text into a short quote for one log line. TextExcerpt walks the input from the
 * front, copying printable ASCII and whole UTF-8 sequences and escaping the rest, and
 * SequenceLength decides whether a high byte starts a sequence worth copying.
 */
#include "engine/base/Excerpt.h"

#include <cstdint>

namespace engine {
namespace {

constexpr size_t kExcerptLength = 80;

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it is not one.
size_t SequenceLength(std::string_view s) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = byte(0);
    size_t n = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    // ED A0 80 would encode U+D800, the first surrogate, so a second byte of A0 or more is
    // refused.
    if (lead == 0xED && byte(1) > 0x9F) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;
    return n;
}

}  // namespace

std::string TextExcerpt(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    size_t i = 0;
    // The length is tested before each piece, so the output may pass the limit slightly: 79 bytes
    // plus a four-byte piece gives 83, then "..." makes 86.
    while (i < text.size() && out.size() < kExcerptLength) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c == '\n' || c == '\t' || c == '\r') {
            out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\r";
            ++i;
        } else if (const size_t n = c >= 0x80 ? SequenceLength(text.substr(i)) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        }
    }
    if (i < text.size()) out += "...";
    return out;
}

}  // namespace engine
