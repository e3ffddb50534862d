/*
 * Implements text helpers for display names, web addresses, folder paths and length limits. The
 * casing functions decode UTF-8 to code points, work on those through UnicodeText and encode the
 * result, while the length and ending functions count UTF-16 units. The address and path checks
 * work on bytes and fold the case of ASCII letters only. No state is kept between calls; unusable
 * arguments are mostly reported by exceptions whose text names the parameter.
 */
#include "core/values/StringX.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/values/UnicodeText.h"
#include "engine/base/Log.h"
#include "engine/base/Utf16.h"

using namespace engine;

namespace Gravik {

namespace {

// Exception texts name the parameter at fault, as argument errors do elsewhere in the game.
std::string ParameterMessage(std::string_view message, std::string_view parameter) {
    return Format("{0} (Parameter '{1}')", message, parameter);
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The character must have passed IsHexDigit, because whatever is not a digit or a small letter
// falls through to the capital-letter formula.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Decides where a word ends in ToTitleCase. Numbers and marks are not separators, so "2nd" style
// digits inside a word do not break it.
bool IsWordSeparator(char32_t c) {
    using C = UnicodeText::Category;
    C category = UnicodeText::CategoryOf(c);
    return category == C::Separator || category == C::Punctuation || category == C::Symbol;
}

// Bytes of multi-byte UTF-8 characters are outside A-Z and pass unchanged, and the locale has no
// influence.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Absolute, with both kinds of slash as '/', "." and ".." resolved, and one final '/'.
std::string FolderForm(std::string_view path) {
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(slashed), error);
    // When the absolute form cannot be made, the path is still normalised as it was given.
    // lexically_normal works on the text alone, so symbolic links are not followed.
    if (error) full = std::filesystem::path(slashed);
    std::string text = full.lexically_normal().generic_string();
    // The closing slash makes a later prefix comparison stop at whole folder names.
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

}  // namespace

// Works in two passes and then raises the first letter. "HTMLParser" is split by the first pass,
// which matches "LPa" and writes "L Pa"; "maxHealthValue" is split by the second, at "xH" and
// "hV".
std::string StringX::SplitCamelCase(std::string_view str) {
    std::u32string text = UnicodeText::Decode(str);
    if (text.empty()) return {};
    auto lower = [](char32_t c) { return UnicodeText::IsLower(c); };

    // A run of capitals before a capitalised word: (\P{Ll})(\P{Ll}\p{Ll}) -> "$1 $2". Matches do not
    // overlap, so the scan resumes after each one.
    std::u32string first;
    for (size_t i = 0; i < text.size();) {
        // Anything that is not a small letter counts as a capital here, digits included, so "A1b"
        // becomes "A 1b".
        if (i + 2 < text.size() && !lower(text[i]) && !lower(text[i + 1]) && lower(text[i + 2])) {
            first += text[i];
            first += U' ';
            first += text[i + 1];
            first += text[i + 2];
            i += 3;
        } else {
            first += text[i++];
        }
    }
    // A small letter followed by anything else: (\p{Ll})(\P{Ll}) -> "$1 $2".
    std::u32string second;
    for (size_t i = 0; i < first.size();) {
        if (i + 1 < first.size() && lower(first[i]) && !lower(first[i + 1])) {
            second += first[i];
            second += U' ';
            second += first[i + 1];
            i += 2;
        } else {
            second += first[i++];
        }
    }
    // Both passes copy the first character before they insert a blank, so index 0 still holds
    // text[0]; the early return for empty text guarantees that it exists.
    second[0] = UnicodeText::ToUpper(text[0]);
    return UnicodeText::Encode(second);
}

std::string StringX::RemoveWhiteSpace(std::string_view str) {
    std::u32string text = UnicodeText::Decode(str);
    std::erase_if(text, [](char32_t c) { return UnicodeText::IsWhiteSpace(c); });
    return UnicodeText::Encode(text);
}

std::string StringX::ToTitleCase(std::string_view text) {
    std::u32string in = UnicodeText::Decode(text);
    std::u32string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        if (!UnicodeText::IsLetter(in[i])) {
            out += in[i++];
            continue;
        }
        // A word: its first letter goes to upper case; the rest goes to lower case only when the
        // word holds a small letter somewhere, so acronyms stay as they are. An apostrophe closes
        // the stretch seen so far and the rest of the word is lowered ("o'NEIL" -> "O'neil").
        bool hasLower = UnicodeText::IsLower(in[i]);
        // The first letter can be written at once, but the rest must wait for flush, because a
        // small letter further on changes their casing: "NASA" stays as it is, while "HELLo"
        // becomes "Hello".
        out += UnicodeText::ToUpper(in[i++]);
        size_t start = i;
        // Writes the pending characters with the casing known so far and moves start past them, so
        // that the next flush does not repeat them.
        auto flush = [&](size_t end) {
            for (size_t k = start; k < end; ++k) out += hasLower ? UnicodeText::ToLower(in[k]) : in[k];
            start = end;
        };
        while (i < in.size()) {
            char32_t c = in[i];
            if (UnicodeText::IsLetter(c)) {
                hasLower = hasLower || UnicodeText::IsLower(c);
                ++i;
            } else if (c == U'\'') {
                ++i;
                flush(i);
                hasLower = true;
            } else if (!IsWordSeparator(c)) {
                ++i;  // digits and marks belong to the word
            } else {
                // The separator is not consumed; the outer loop copies it as a non-letter.
                break;
            }
        }
        flush(i);
    }
    return UnicodeText::Encode(out);
}

// Checks in order the scheme, the "//", the host characters and the port; the path, query and
// fragment are not examined. With no delimiter after the authority, find_first_of gives npos, and
// npos - 2 is still long enough for substr to take all the rest.
bool StringX::IsUrl(std::optional<std::string_view> source) {
    if (IsNullOrEmpty(source)) {
        Log::Error("String has a null or empty value.");
        return false;
    }
    std::string_view text = *source;
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);

    size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : text.substr(0, colon)) scheme += AsciiLower(c);
    if (scheme != "http" && scheme != "https") return false;
    std::string_view rest = text.substr(colon + 1);
    if (!rest.starts_with("//")) return false;

    // The authority runs to the first '/', '?' or '#': optional user info, a host, an optional port.
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // The last '@' ends the user info, so an earlier one counts as part of it.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    bool bracketed = authority.starts_with('[');
    // A bracketed host contains colons of its own, so its port is looked for after the bracket. In
    // "[::1]:80" the search finds ']' at 4, the increment moves to the colon at 5, and host and
    // port become "[::1]" and "80".
    size_t portColon = bracketed ? authority.find("]:") : authority.rfind(':');
    if (portColon != std::string_view::npos) {
        if (bracketed) ++portColon;
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
    }
    // Three characters are the least for a bracketed host: the two brackets and something between
    // them.
    if (bracketed ? host.size() < 3 || !host.ends_with(']') : host.empty()) return false;
    for (char c : bracketed ? host.substr(1, host.size() - 2) : host) {
        bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        bool allowed = bracketed ? letterOrDigit || c == ':' || c == '.'
                                 : letterOrDigit || c == '-' || c == '.' || c == '_' ||
                                       static_cast<unsigned char>(c) >= 0x80;
        if (!allowed) return false;
    }
    if (port.size() > 5) return false;
    int portNumber = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        portNumber = portNumber * 10 + (c - '0');
    }
    return portNumber <= 65535;
}

std::string StringX::ParseUnicodeHex(std::string_view hex) {
    // Whole groups are required so that the inner loop can read hex[i] to hex[i + 3] without
    // passing the end. Empty input passes and gives an empty text.
    if (hex.size() % 4 != 0) {
        throw std::invalid_argument(ParameterMessage(
            Format("Length {0} is not a whole number of 4-digit groups", hex.size()), "hex"));
    }
    std::u16string units;
    for (size_t i = 0; i < hex.size(); i += 4) {
        uint32_t unit = 0;
        for (size_t k = i; k < i + 4; ++k) {
            if (!IsHexDigit(hex[k])) {
                throw std::invalid_argument(
                    ParameterMessage(Format("'{0}' is not a hexadecimal digit", hex[k]), "hex"));
            }
            // "0041" builds 0, 0, 4 and then 4 * 16 + 1 = 65, the unit for 'A'.
            unit = unit * 16 + static_cast<uint32_t>(HexValue(hex[k]));
        }
        units += static_cast<char16_t>(unit);
    }
    // Conversion waits until all units are gathered, since a character outside the basic plane
    // takes two groups: "D83DDE00" is one character.
    return Utf16ToUtf8(units);
}

// Both forms end in '/', so a plain prefix test respects folder names: "/a/bc/" does not start
// with "/a/b/", while a folder does count as lying in itself.
bool StringX::IsSubPathOf(std::string_view path, std::string_view baseDirPath) {
    std::string full = FolderForm(path);
    std::string base = FolderForm(baseDirPath);
    if (full.size() < base.size()) return false;
    for (size_t i = 0; i < base.size(); ++i) {
        if (AsciiLower(full[i]) != AsciiLower(base[i])) return false;
    }
    return true;
}

std::string StringX::WithEnding(std::optional<std::string_view> str, std::string_view ending) {
    if (!str) return std::string(ending);
    std::u16string text = Utf8ToUtf16(*str);
    std::u16string end = Utf8ToUtf16(ending);
    // Tries ever longer tails of the ending, from none to all of it, so a partly present ending is
    // completed and not doubled: "file.js" with ".json" succeeds at tail 2, adding "on". A text
    // that already ends correctly is returned at tail 0.
    for (size_t tail = 0; tail <= end.size(); ++tail) {
        std::u16string candidate = text + end.substr(end.size() - tail);
        if (candidate.size() >= end.size() &&
            candidate.compare(candidate.size() - end.size(), end.size(), end) == 0)
            return Utf16ToUtf8(candidate);
    }
    return std::string(*str);
}

bool StringX::ContainsFolder(std::string_view path, std::string_view folderName) {
    size_t start = 0;
    // The bound includes path.size() so that the empty part after a final slash is also compared.
    // The last part takes part like the others, and the comparison is case-sensitive.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == folderName) return true;
        start = end + 1;
    }
    return false;
}

std::string StringX::Right(std::string_view value, int length) {
    if (length < 0) throw std::out_of_range(ParameterMessage("Length is less than zero", "length"));
    int total = Utf16Length(value);
    // Returning here keeps the start index total - length above zero for the cut below.
    if (length >= total) return std::string(value);
    return Utf16Substring(value, total - length, length);
}

bool StringX::WithMaxLength(std::optional<std::string_view> value, int maxLength,
                            std::optional<std::string>& newValue) {
    // With a negative limit even an empty text is longer than allowed, so each present text
    // reaches the throw, which leaves newValue untouched.
    if (value && Utf16Length(*value) > maxLength) {
        // Only a text to cut needs a usable length; a missing text comes back as it is.
        if (maxLength < 0) throw std::out_of_range(ParameterMessage("Length is less than zero", "maxLength"));
        newValue = Utf16Substring(*value, 0, maxLength);
        return true;
    }
    newValue = value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
    return false;
}

std::optional<std::string> StringX::WithMaxLength(std::optional<std::string_view> value, int maxLength) {
    std::optional<std::string> newValue;
    WithMaxLength(value, maxLength, newValue);
    return newValue;
}

}  // namespace Gravik
