// <regex> trips a false -Wmaybe-uninitialized inside std::function when optimised with the
// sanitizers (libstdc++ 12). The warning is raised where the templates are instantiated, so the
// pragma must precede every standard header; this file holds nothing else. clang has no such
// warning and would warn about the pragma.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <regex>
#include <stdexcept>

#include "core/values/StringX.h"

using namespace engine;

namespace Gravik {

std::string StringX::ReplaceRegex(std::string_view str, const std::string& pattern,
                                  const std::string& replacement) {
    std::regex expression;
    try {
        expression = std::regex(pattern, std::regex::ECMAScript);
    } catch (const std::regex_error& error) {
        throw std::invalid_argument(Format("Invalid regular expression '{0}': {1}", pattern, error.what()));
    }
    return std::regex_replace(std::string(str), expression, replacement);
}

}  // namespace Gravik
