/*
 * Registers the Comparison enum and its values with the reflection system.
 */
#include "core/collections/ComparisonX.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(Comparison, "Comparison") {
    type.Values();
}
