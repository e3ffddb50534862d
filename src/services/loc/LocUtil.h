#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "services/loc/LocalizationTerms.h"

namespace Gravik {

// Texts by term, with the English default text where the code has one.
class LocUtil {
public:
    // The term's translation in the language (by name or code; the current one when none is given);
    // none for an empty term or an empty or blank translation. A term no source has is logged and
    // given back as it is, so it shows on screen.
    static std::optional<std::string> GetTranslation(std::string_view term,
                                                     std::optional<std::string_view> language = std::nullopt);
    // The term's translation in the current language, else the default text without line breaks. A
    // blank term is logged and answers the default as given; a blank default is given back as is.
    static std::string GetSetTranslation(std::string_view term, std::string_view defaultTranslation);
    // The default text is the term.
    static std::string GetSetTranslation(std::string_view defaultTranslation);
    static std::string GetSetTranslation(const LocalizationTerms::Term& term);
};

}  // namespace Gravik
