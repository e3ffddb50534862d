#pragma once
#include <string>
#include <string_view>

#include "engine/base/Enum.h"

namespace Gravik {

// Character classes and simple case mapping over code points, from tables of our own so results
// never depend on the C library's locale. The tables cover ASCII, Latin (with the tone marks of
// pinyin), Greek, Cyrillic, Armenian and the full-width forms; other scripts have no case.
struct UnicodeText {
    GRAVIK_NESTED_ENUM(Category, int, (UppercaseLetter, 0), (LowercaseLetter, 1),
                       (OtherLetter, 2),  // letters without case, such as CJK ideographs
                       (Number, 3),
                       (Mark, 4),       // combining marks and private use: part of a word, not letters
                       (Separator, 5),  // spaces, controls and format characters
                       (Punctuation, 6), (Symbol, 7));

    static Category CategoryOf(char32_t c);
    static bool IsLower(char32_t c) { return CategoryOf(c) == Category::LowercaseLetter; }
    static bool IsLetter(char32_t c);
    // The regular-expression class \s: ASCII white space, U+0085 and the Unicode separators.
    static bool IsWhiteSpace(char32_t c);
    static char32_t ToUpper(char32_t c);
    static char32_t ToLower(char32_t c);

    // Malformed UTF-8 reads as U+FFFD, as everywhere in the engine.
    static std::u32string Decode(std::string_view utf8);
    static std::string Encode(std::u32string_view codePoints);
};

}  // namespace Gravik
