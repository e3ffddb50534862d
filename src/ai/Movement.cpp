#include "ai/Movement.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(Movement, "Movement") {
    type.Base<engine::Behaviour>();
}
