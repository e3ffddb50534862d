/*
 * Registers DestructibleType and its values for reflection under that name.
 */
#include "combat/DestructibleType.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(DestructibleType, "DestructibleType") {
    type.Values();
}
