#pragma once
#include <cstdint>

#include "core/values/EnumList.h"

namespace Gravik {

// A comparison operator chosen in a scene.
#define GRAVIK_COMPARISON_LIST(X, E) \
    X(E, EqualTo, 0)                 \
    X(E, GreaterThan, 1)             \
    X(E, GreaterThanEqualTo, 2)      \
    X(E, LessThan, 3)                \
    X(E, LessThanEqualTo, 4)         \
    X(E, NotEqualTo, 5)

enum class Comparison : int32_t { GRAVIK_ENUM_MEMBERS(GRAVIK_COMPARISON_LIST) };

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
