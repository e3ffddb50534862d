/*
 * Classifies and changes the case of single code points from fixed ranges, and converts between
 * UTF-8 and code points by way of UTF-16. The case mappings are the base of the classification: a
 * code point that changes under ToUpper is a small letter, one that changes under ToLower a
 * capital, and the range tests sort the remainder. Case changes are one code point to one and do
 * not depend on the locale. A new case pair therefore affects the categories and the letter test
 * as well.
 */
#include "core/values/UnicodeText.h"

#include "engine/base/Utf16.h"

namespace Gravik {

namespace {

// Both ends are included.
bool In(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}
bool Odd(char32_t c) {
    return (c & 1u) != 0;
}

// Blocks where case pairs alternate: upper case on even code points, lower case on the odd one
// after it (and the other way round for the second kind).
bool InEvenUpper(char32_t c) {
    // Each range starts on an even code point and ends on an odd one, so the step of one in
    // ToUpper and ToLower stays inside a pair: 0x0101 goes up to 0x0100.
    return In(c, 0x0100, 0x012F) || In(c, 0x0132, 0x0137) || In(c, 0x014A, 0x0177) || In(c, 0x01DE, 0x01EF) ||
           In(c, 0x01F8, 0x021F) || In(c, 0x0222, 0x0233) || In(c, 0x0460, 0x0481) || In(c, 0x048A, 0x04BF) ||
           In(c, 0x04D0, 0x052F) || In(c, 0x1E00, 0x1E95) || In(c, 0x1EA0, 0x1EFF);
}

bool InOddUpper(char32_t c) {
    // Here each range starts odd and ends even, so 0x013A goes up to 0x0139. A range cut in
    // mid-pair would map its edge to a foreign code point.
    return In(c, 0x0139, 0x0148) || In(c, 0x0179, 0x017E) || In(c, 0x01CD, 0x01DC) || In(c, 0x04C1, 0x04CE);
}

// Code points with no case partner that are still lower-case letters.
bool IsCaselessLower(char32_t c) {
    // CategoryOf needs this list because ToUpper returns these unchanged. 0x1E9E is left out of
    // the ranges as it is a capital, which ToLower maps to 0x00DF.
    return c == 0x00DF || c == 0x0138 || c == 0x0149 || c == 0x0390 || c == 0x03B0 || In(c, 0x0250, 0x02AF) ||
           In(c, 0x1D00, 0x1D2B) || In(c, 0x1E96, 0x1E9D) || c == 0x1E9F;
}

// Wider than the decimal digits: superscripts, fractions, number forms and circled numbers count
// too.
bool IsDigit(char32_t c) {
    return In(c, '0', '9') || c == 0x00B2 || c == 0x00B3 || c == 0x00B9 || In(c, 0x00BC, 0x00BE) ||
           In(c, 0x0660, 0x0669) || c == 0x3007 || In(c, 0x2150, 0x218B) || In(c, 0x2460, 0x249B) ||
           In(c, 0xFF10, 0xFF19);
}

bool IsSeparator(char32_t c) {
    // Takes in control characters and invisible ones such as 0x200B, which IsWhiteSpace does not
    // accept. Such a character ends a word in ToTitleCase but survives RemoveWhiteSpace.
    return c <= 0x20 || In(c, 0x7F, 0xA0) || c == 0x00AD || c == 0x1680 || In(c, 0x2000, 0x200F) ||
           In(c, 0x2028, 0x202F) || In(c, 0x205F, 0x2064) || c == 0x3000 || c == 0xFEFF;
}

bool IsPunctuation(char32_t c) {
    if (c < 0x80) {
        return In(c, '!', '#') || In(c, '%', '*') || In(c, ',', '/') || c == ':' || c == ';' || c == '?' ||
               c == '@' || In(c, '[', ']') || c == '_' || c == '{' || c == '}';
    }
    return c == 0x00A1 || c == 0x00A7 || c == 0x00AB || c == 0x00B6 || c == 0x00B7 || c == 0x00BB ||
           c == 0x00BF || In(c, 0x2010, 0x2027) || In(c, 0x2030, 0x205E) || In(c, 0x3001, 0x3003) ||
           In(c, 0x3008, 0x3011) || In(c, 0x3014, 0x301F) || In(c, 0xFF01, 0xFF0F) || In(c, 0xFF1A, 0xFF20) ||
           In(c, 0xFF3B, 0xFF3D) || c == 0xFF3F || c == 0xFF5B || In(c, 0xFF5D, 0xFF65);
}

bool IsSymbol(char32_t c) {
    if (c < 0x80)
        return c == '$' || c == '+' || In(c, '<', '>') || c == '^' || c == '`' || c == '|' || c == '~';
    return In(c, 0x00A2, 0x00A6) || c == 0x00A8 || c == 0x00A9 || c == 0x00AC || In(c, 0x00AE, 0x00B1) ||
           c == 0x00B4 || c == 0x00B8 || c == 0x00D7 || c == 0x00F7 || In(c, 0x20A0, 0x20CF) ||
           In(c, 0x2190, 0x23FF) || In(c, 0x2500, 0x27BF) || In(c, 0x2900, 0x2BFF) || c == 0x3004 ||
           c == 0x3012 || c == 0x3013 || c == 0x3020 || c == 0xFF04 || c == 0xFF0B || In(c, 0xFF1C, 0xFF1E) ||
           c == 0xFF3E || c == 0xFF40 || c == 0xFF5C || c == 0xFF5E || In(c, 0x1F000, 0x1FAFF);
}

// Private-use code points and surrogates count as marks as well, so in ToTitleCase they neither
// begin a word nor end one.
bool IsMark(char32_t c) {
    return In(c, 0x0300, 0x036F) || In(c, 0x0483, 0x0489) || In(c, 0x20D0, 0x20FF) || In(c, 0x302A, 0x302F) ||
           In(c, 0x3099, 0x309A) || In(c, 0xFE20, 0xFE2F) || In(c, 0xE000, 0xF8FF) || In(c, 0xD800, 0xDFFF);
}

}  // namespace

// The alternating blocks are tried first, then the single cases and the blocks with a fixed
// distance. Unlisted code points come back unchanged, which CategoryOf relies on.
char32_t UnicodeText::ToUpper(char32_t c) {
    if (c < 0x80) return In(c, 'a', 'z') ? c - 32 : c;
    if (InEvenUpper(c)) return Odd(c) ? c - 1 : c;
    if (InOddUpper(c)) return Odd(c) ? c : c - 1;
    // The micro sign goes to the Greek capital mu, whose small form is 0x03BC, so lowering it
    // again does not restore 0x00B5.
    if (c == 0x00B5) return 0x039C;
    // 0x00F7 is the division sign, which sits among the letters.
    if (In(c, 0x00E0, 0x00FE) && c != 0x00F7) return c - 32;
    if (c == 0x00FF) return 0x0178;
    if (c == 0x0131) return 'I';
    if (c == 0x017F) return 'S';
    // Final sigma shares its capital with the ordinary sigma; subtracting 32 would give 0x03A2,
    // which is not assigned.
    if (In(c, 0x03B1, 0x03CB)) return c == 0x03C2 ? 0x03A3 : c - 32;
    if (c == 0x03AC) return 0x0386;
    if (In(c, 0x03AD, 0x03AF)) return c - 37;
    if (c == 0x03CC) return 0x038C;
    if (In(c, 0x03CD, 0x03CE)) return c - 63;
    if (In(c, 0x0430, 0x044F)) return c - 32;
    if (In(c, 0x0450, 0x045F)) return c - 80;
    if (c == 0x04CF) return 0x04C0;
    if (In(c, 0x0561, 0x0586)) return c - 48;
    if (In(c, 0xFF41, 0xFF5A)) return c - 32;
    return c;
}

// Mirrors the distances of ToUpper, so a changed range there needs its counterpart here. It is not
// an exact inverse: 0x0130 becomes 'i', whose capital is 'I'.
char32_t UnicodeText::ToLower(char32_t c) {
    if (c < 0x80) return In(c, 'A', 'Z') ? c + 32 : c;
    if (InEvenUpper(c)) return Odd(c) ? c : c + 1;
    if (InOddUpper(c)) return Odd(c) ? c + 1 : c;
    if (In(c, 0x00C0, 0x00DE) && c != 0x00D7) return c + 32;
    if (c == 0x0130) return 'i';
    if (c == 0x0178) return 0x00FF;
    if (In(c, 0x0391, 0x03AB) && c != 0x03A2) return c + 32;
    if (c == 0x0386) return 0x03AC;
    if (In(c, 0x0388, 0x038A)) return c + 37;
    if (c == 0x038C) return 0x03CC;
    if (In(c, 0x038E, 0x038F)) return c + 63;
    if (In(c, 0x0410, 0x042F)) return c + 32;
    if (In(c, 0x0400, 0x040F)) return c + 80;
    if (c == 0x04C0) return 0x04CF;
    if (In(c, 0x0531, 0x0556)) return c + 48;
    if (c == 0x1E9E) return 0x00DF;
    if (In(c, 0xFF21, 0xFF3A)) return c + 32;
    return c;
}

// The order matters: letters with case are settled first, so the later range tests see only what
// is left. Whatever no test claims is OtherLetter, which is how scripts without case, such as
// Chinese characters, come to count as letters.
UnicodeText::Category UnicodeText::CategoryOf(char32_t c) {
    if (ToUpper(c) != c || IsCaselessLower(c)) return Category::LowercaseLetter;
    if (ToLower(c) != c) return Category::UppercaseLetter;
    // ASCII letters have already returned, so what is neither digit, separator nor punctuation
    // must be a symbol.
    if (c < 0x80) {
        if (IsDigit(c)) return Category::Number;
        if (IsSeparator(c)) return Category::Separator;
        return IsPunctuation(c) ? Category::Punctuation : Category::Symbol;
    }
    if (IsSeparator(c)) return Category::Separator;
    if (IsDigit(c)) return Category::Number;
    if (IsPunctuation(c)) return Category::Punctuation;
    if (IsSymbol(c)) return Category::Symbol;
    if (IsMark(c)) return Category::Mark;
    return Category::OtherLetter;
}

bool UnicodeText::IsLetter(char32_t c) {
    Category category = CategoryOf(c);
    return category == Category::UppercaseLetter || category == Category::LowercaseLetter ||
           category == Category::OtherLetter;
}

bool UnicodeText::IsWhiteSpace(char32_t c) {
    return In(c, 0x09, 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || In(c, 0x2000, 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::u32string UnicodeText::Decode(std::string_view utf8) {
    std::u16string units = engine::Utf8ToUtf16(utf8);
    std::u32string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        if (In(u, 0xD800, 0xDBFF) && i + 1 < units.size() && In(units[i + 1], 0xDC00, 0xDFFF)) {
            // Each half of a pair carries 10 bits: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The extra increment skips the second half.
            out += 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else {
            // A surrogate without its partner is kept as a code point of its own.
            out += u;
        }
    }
    return out;
}

std::string UnicodeText::Encode(std::u32string_view codePoints) {
    std::u16string units;
    units.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // Reverses Decode: 0x1F600 leaves 0xF600, whose upper bits 0x3D and lower bits 0x200
            // give 0xD83D and 0xDE00.
            c -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (c >> 10));
            units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            // Values above 0x10FFFF are not code points and become the replacement character.
            units += static_cast<char16_t>(c <= 0xFFFF ? c : 0xFFFD);
        }
    }
    return engine::Utf16ToUtf8(units);
}

}  // namespace Gravik
