/*
 * Looks up on-screen text by term, with two policies for a failed lookup. GetTranslation tells the
 * caller when there is no usable text, while the GetSetTranslation overloads all end in the
 * two-argument one, which falls back to default text. Both treat a translation made of white space
 * as missing. No state is kept here: each call asks Localization again, so a result reflects the
 * language at the time of the call.
 */
#include "services/loc/LocUtil.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/loc/Localization.h"

using engine::Localization;
using engine::Log;

namespace Gravik {

namespace {

// Empty text counts as blank, since all_of is true for an empty range. The lambda takes unsigned
// char because std::isspace is undefined for negative values, which bytes of UTF-8 text can be
// where char is signed.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Drops the characters and puts nothing in their place: "New\r\nGame" becomes "NewGame".
std::string WithoutLineBreaks(std::string_view text) {
    std::string out(text);
    std::erase_if(out, [](char c) { return c == '\r' || c == '\n'; });
    return out;
}

}  // namespace

std::optional<std::string> LocUtil::GetTranslation(std::string_view term,
                                                   std::optional<std::string_view> language) {
    if (term.empty()) return std::nullopt;
    if (!Localization::HasTerm(term)) {
        Log::Error("Term data is null for " + std::string(term) + ".");
        return std::string(term);
    }
    std::optional<std::string> translation =
        language ? Localization::TryTranslate(term, *language) : Localization::TryTranslate(term);
    if (!translation || IsBlank(*translation)) return std::nullopt;
    return translation;
}

std::string LocUtil::GetSetTranslation(std::string_view term, std::string_view defaultTranslation) {
    if (IsBlank(term)) {
        Log::Error("Parameter 'term' cannot be null or whitespace.");
        return std::string(defaultTranslation);
    }
    // Decided before the lookup, so a blank default wins even over a term that has a translation.
    if (IsBlank(defaultTranslation)) return std::string(defaultTranslation);
    // Term and default are stripped alike, which matters when one text serves as both: the term
    // looked up then matches the fallback shown.
    const std::string cleanTerm = WithoutLineBreaks(term);
    std::string cleanDefault = WithoutLineBreaks(defaultTranslation);
    const std::optional<std::string> translation = Localization::TryTranslate(cleanTerm);
    return translation && !IsBlank(*translation) ? *translation : cleanDefault;
}

std::string LocUtil::GetSetTranslation(std::string_view defaultTranslation) {
    return GetSetTranslation(defaultTranslation, defaultTranslation);
}

// Both pointers of the pair must be non-null, because each is turned into a string_view by
// measuring its length.
std::string LocUtil::GetSetTranslation(const LocalizationTerms::Term& term) {
    return GetSetTranslation(term.first, term.second);
}

}  // namespace Gravik
