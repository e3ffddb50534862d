#include "ai/Movement.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(Movement, "Movement") {
    type.Base<engine::Behaviour>();
}
