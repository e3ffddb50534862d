#pragma once
#include <string>
#include <string_view>

// Texts are UTF-8; lengths and indices that game rules count are in UTF-16 units. Malformed input
// never throws: each invalid sequence reads as one U+FFFD.
namespace engine {

std::u16string Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Number of UTF-16 units the text takes (2 for a character outside the basic plane).
int Utf16Length(std::string_view utf8);
// The characters in units [start, start + length), clamped to the text. A surrogate pair cut by
// either end is left out whole rather than split, so the result is always valid UTF-8.
std::string Utf16Substring(std::string_view utf8, int start, int length);
// Unit index of the first occurrence of needle (ordinal), -1 if absent, 0 for an empty needle.
int Utf16IndexOf(std::string_view haystack, std::string_view needle);

}  // namespace engine
