/*
 * Registers the values of the Layer enum for reflection under its name.
 */
#include "core/scene/Layer.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(Layer, "Layer") {
    type.Values();
}
