/*
 * Registers both bounds for reflection and computes the average.
 */
#include "core/collections/IntRange.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(IntRange, "IntRange") {
    type.Field("Min", static_cast<int32_t IntRange::*>(&IntRange::Min))
        .Field("Max", static_cast<int32_t IntRange::*>(&IntRange::Max));
}

namespace Gravik {

float IntRange::Avg() const {
    if (held()) return static_cast<float>(*held());
    // Adding as double avoids int32_t overflow and keeps halves: 1 and 4 give 2.5.
    return static_cast<float>((static_cast<double>(Min) + Max) / 2.0);
}

}  // namespace Gravik
