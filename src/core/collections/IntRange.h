#pragma once
#include <cstdint>

#include "core/collections/Range.h"

namespace Gravik {

class IntRange : public Range<int32_t> {
public:
    using Range::Range;

    // The held value, or the midpoint of the bounds while none is held.
    float Avg() const;
};

}  // namespace Gravik
