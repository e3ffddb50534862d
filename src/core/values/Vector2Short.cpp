/*
 * Registers the 16-bit cell's two axes with reflection under the names X and Y.
 */
#include "core/values/Vector2Short.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(Vector2Short, "Vector2Short") {
    type.Field("X", &Vector2Short::X).Field("Y", &Vector2Short::Y);
}
