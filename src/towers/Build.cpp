#include "towers/Build.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(Gravik::Build, "Build") {
    type.Base<engine::Behaviour>();
}
