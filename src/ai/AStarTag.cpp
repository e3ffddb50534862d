/*
 * Registers the two grid enums and their values for reflection.
 */
#include "ai/AStarTag.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(AStarTag, "AStarTag") {
    type.Values();
}

GRAVIK_REFLECT(AStarElevation, "AStarElevation") {
    type.Values();
}
