#pragma once
#include <string>
#include <string_view>

namespace engine {

// A bounded, printable quote of outside text for log lines: at most about 80 bytes of it, with
// "..." where it was cut; control characters, backslashes and bytes that are not UTF-8 are
// written as escapes (\n, \t, \\, \xNN), so a hostile token never floods or garbles the log.
std::string TextExcerpt(std::string_view text);

}  // namespace engine
