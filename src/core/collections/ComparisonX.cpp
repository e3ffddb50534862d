#include "core/collections/ComparisonX.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(Comparison, "Comparison") {
    type.Values({GRAVIK_ENUM_NAMES(Comparison, GRAVIK_COMPARISON_LIST)});
}
