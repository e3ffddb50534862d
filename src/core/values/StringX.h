#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Format.h"

namespace Gravik {

// Text helpers. Texts are UTF-8; lengths and positions count UTF-16 units. Where a text may be
// missing the parameter is an optional (std::nullopt standing for no text).
struct StringX {
    // Every match of the ECMAScript pattern replaced; the replacement may name groups ($1, $&).
    // A malformed pattern throws std::invalid_argument naming it.
    static std::string ReplaceRegex(std::string_view str, const std::string& pattern,
                                    const std::string& replacement);
    // "maxHealthValue" -> "Max Health Value", "HTMLParser" -> "HTML Parser".
    static std::string SplitCamelCase(std::string_view str);
    // Every white-space character removed.
    static std::string RemoveWhiteSpace(std::string_view str);
    // Each word's first letter in upper case and the rest in lower case, except that words
    // written wholly in capitals (acronyms) are kept.
    static std::string ToTitleCase(std::string_view text);
    // An absolute http or https address. A missing or empty text logs an error and gives false.
    static bool IsUrl(std::optional<std::string_view> source);
    static bool IsNullOrEmpty(std::optional<std::string_view> s) { return !s || s->empty(); }
    // Each group of 4 hex digits is one UTF-16 unit ("00410042" -> "AB"). Throws
    // std::invalid_argument for a short last group or a non-hex digit.
    static std::string ParseUnicodeHex(std::string_view hex);
    // Numbered placeholders from {0}.
    template <typename... Args>
    static std::string Format(std::string_view s, const Args&... args) {
        return engine::Format(s, args...);
    }
    // Whether `path` is the folder `baseDirPath` or lies below it, whichever slash either uses and
    // ignoring the case of letters.
    static bool IsSubPathOf(std::string_view path, std::string_view baseDirPath);
    // The text followed by the shortest tail of `ending` that makes it end with `ending`.
    static std::string WithEnding(std::optional<std::string_view> str, std::string_view ending);
    // Whether one of the parts of the path between separators ('/' or '\') is exactly folderName.
    static bool ContainsFolder(std::string_view path, std::string_view folderName);
    // The last `length` units, or the whole text when shorter; a negative length throws
    // std::out_of_range.
    static std::string Right(std::string_view value, int length);
    // True, with the first maxLength units in newValue, when the text is longer than that;
    // otherwise newValue is the text itself. A negative maxLength throws std::out_of_range for a
    // present text.
    static bool WithMaxLength(std::optional<std::string_view> value, int maxLength,
                              std::optional<std::string>& newValue);
    static std::optional<std::string> WithMaxLength(std::optional<std::string_view> value, int maxLength);
};

}  // namespace Gravik
