#include "services/input/ControlRemapper.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(ControlRemapper, "ControlRemapper") {
    type.Base<engine::Behaviour>();
}
