/*
 * Registers the ContainerType enum and its values with the reflection system.
 */
#include "core/collections/ContainerType.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(ContainerType, "ContainerType") {
    type.Values();
}
