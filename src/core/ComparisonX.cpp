/*
 * Gives the Comparison values their text names for reflection; the strings are separate literals,
 * so renaming an enumerator does not change them.
 */
#include "core/ComparisonX.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(Comparison, "Comparison") {
    type.Values({
        {"EqualTo", Comparison::EqualTo},
        {"GreaterThan", Comparison::GreaterThan},
        {"GreaterThanEqualTo", Comparison::GreaterThanEqualTo},
        {"LessThan", Comparison::LessThan},
        {"LessThanEqualTo", Comparison::LessThanEqualTo},
        {"NotEqualTo", Comparison::NotEqualTo},
    });
}
