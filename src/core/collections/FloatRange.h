#pragma once
#include "core/collections/Range.h"

class FloatRange : public Range<float> {
public:
    using Range::Range;
};
