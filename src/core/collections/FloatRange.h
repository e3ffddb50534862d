/*
 * Gives float ranges their own type, adding only inherited constructors.
 */
#pragma once
#include "core/collections/Range.h"

namespace Gravik {

class FloatRange : public Range<float> {
public:
    using Range::Range;
};

}  // namespace Gravik
