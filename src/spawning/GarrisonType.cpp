/*
 * Registers the den kinds and their values with reflection.
 */
#include "spawning/GarrisonType.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(GarrisonType, "GarrisonType") {
    type.Values();
}
