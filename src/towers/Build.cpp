#include "towers/Build.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(::Build, "Build") {
    type.Base<engine::Behaviour>();
}
