#pragma once
#include <cmath>
#include <limits>

namespace Gravik {

// Truncates towards zero like a cast, but defined for every float: NaN gives 0 and values beyond
// the int range saturate (a plain cast of those is undefined behaviour).
inline int TruncateToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

}  // namespace Gravik
