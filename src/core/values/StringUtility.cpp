/*
 * Parses the number at the end of a name and finds the beginning that several texts share. Both
 * are pure functions that report unusable input by throwing.
 */
#include "core/values/StringUtility.h"

#include <charconv>
#include <stdexcept>

#include "engine/base/Format.h"
#include "engine/base/Utf16.h"

using namespace engine;

namespace Gravik {

int StringUtility::ExtractIndex(std::string_view name) {
    size_t underscore = name.rfind('_');
    std::string_view digits = underscore == std::string_view::npos ? name : name.substr(underscore + 1);
    // Surrounding blanks and a leading plus are allowed, as number parsing does elsewhere.
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    // std::from_chars takes a leading minus but not a plus, so the plus is dropped first;
    // "Spawn_-3" gives -3.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Overflow is tested before the general check below, which would otherwise report it as not
    // being a number.
    if (error == std::errc::result_out_of_range) {
        throw std::out_of_range(Format("The index of '{0}' is too large.", name));
    }
    // The end test rejects leftovers: in "Spawn_12b" parsing stops at 'b', short of the end.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw std::invalid_argument(Format("'{0}' does not end in an index.", name));
    }
    return value;
}

std::string StringUtility::FindCommonPrefix(std::span<const std::string> strings) {
    if (strings.empty()) throw std::invalid_argument("No texts to compare (Parameter 'strings')");
    // The first text is the starting candidate, and each later text can only shorten it: "abcd",
    // "abxy", "ac" leaves "abcd", "ab", "a".
    std::u16string prefix = Utf8ToUtf16(strings.front());
    for (const std::string& s : strings.subspan(1)) {
        if (prefix.empty()) break;
        std::u16string units = Utf8ToUtf16(s);
        size_t n = 0;
        while (n < prefix.size() && n < units.size() && prefix[n] == units[n]) ++n;
        prefix.resize(n);
    }
    // Two characters outside the basic plane may share their first unit; keep the pair whole.
    if (!prefix.empty() && prefix.back() >= 0xD800 && prefix.back() <= 0xDBFF) prefix.pop_back();
    return Utf16ToUtf8(prefix);
}

}  // namespace Gravik
