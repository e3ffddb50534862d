#pragma once
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace engine {

// Formats with positional placeholders ("{0} of {1}"; "{}" and fmt format specs work too).
// A malformed pattern yields the pattern itself rather than throwing: log and UI texts come from
// content and must never take the game down.
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    try {
        return fmt::vformat(fmt::string_view(pattern.data(), pattern.size()), fmt::make_format_args(args...));
    } catch (const fmt::format_error&) {
        return std::string(pattern);
    }
}

}  // namespace engine
