#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

// A comparison operator chosen in a scene.

GRAVIK_ENUM(Comparison, int32_t, (EqualTo, 0), (GreaterThan, 1), (GreaterThanEqualTo, 2), (LessThan, 3),
            (LessThanEqualTo, 4), (NotEqualTo, 5));

struct ComparisonX {
    // Applies the operator to a compared with b; an operator value outside the enum gives false.
    template <typename T>
    static bool Compare(Comparison comparison, const T& a, const T& b) {
        int result = a < b ? -1 : (b < a ? 1 : 0);
        switch (comparison) {
            case Comparison::EqualTo:
                return result == 0;
            case Comparison::GreaterThan:
                return result > 0;
            case Comparison::GreaterThanEqualTo:
                return result >= 0;
            case Comparison::LessThan:
                return result < 0;
            case Comparison::LessThanEqualTo:
                return result <= 0;
            case Comparison::NotEqualTo:
                return result != 0;
        }
        return false;
    }
};

}  // namespace Gravik
