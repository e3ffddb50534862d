#include "core/collections/FloatRange.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

// The bounds are the base's members; the cast names them as the registered type's.

}  // namespace Gravik

GRAVIK_REFLECT(FloatRange, "FloatRange") {
    type.Field("Min", static_cast<float FloatRange::*>(&FloatRange::Min))
        .Field("Max", static_cast<float FloatRange::*>(&FloatRange::Max));
}
