/*
 * Registers the screen with the reflection system as a Behaviour without fields.
 */
#include "services/input/ControlRemapper.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(ControlRemapper, "ControlRemapper") {
    type.Base<engine::Behaviour>();
}
