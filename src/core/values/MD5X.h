#pragma once
#include <string>
#include <string_view>

namespace Gravik {

struct MD5X {
    // The MD5 digest of the text's 7-bit ASCII bytes (any other character counts as '?'), as 32
    // lower-case hex digits.
    static std::string CalculateMD5Hash(std::string_view input);
};

}  // namespace Gravik
