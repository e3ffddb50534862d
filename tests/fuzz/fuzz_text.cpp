// The text helpers names and paths from content pass through; the input is split at the first
// zero byte into a text and a second argument.
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzContent.h"
#include "core/values/StringUtility.h"
#include "core/values/StringX.h"
#include "core/values/UnicodeText.h"
#include "engine/assets/Content.h"

using namespace Gravik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = AsText(data, size);
    // For the bytes "ab", zero, "cd" the cut is 2, giving "ab" and "cd"; a further zero byte stays
    // inside the second part.
    const size_t cut = input.find('\0');
    const std::string_view text = input.substr(0, cut);
    // Without this test, npos + 1 would wrap to 0 and the second argument would repeat the whole
    // input.
    const std::string_view other = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    StringX::SplitCamelCase(text);
    StringX::RemoveWhiteSpace(text);
    StringX::ToTitleCase(text);
    StringX::IsUrl(text);
    StringX::IsSubPathOf(text, other);
    StringX::WithEnding(text, other);
    StringX::ContainsFolder(text, other);
    // The length of the second part serves as the number, so the input steers the limit too: five
    // bytes after the zero pass 5.
    StringX::WithMaxLength(text, static_cast<int>(other.size()));
    StringX::Right(text, static_cast<int>(other.size()));
    // Only the listed exception types count as a normal refusal; another type escapes and stops
    // the run.
    try {
        StringX::ParseUnicodeHex(text);
    } catch (const std::invalid_argument&) {
    }
    try {
        StringUtility::ExtractIndex(text);
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    const std::vector<std::string> both{std::string(text), std::string(other)};
    StringUtility::FindCommonPrefix(both);
    UnicodeText::Encode(UnicodeText::Decode(text));
    engine::Content::NormalizePath(text);
    return 0;
}
