#include "towers/FireProjectile.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(FireProjectile, "FireProjectile") {
    type.Base<engine::Behaviour>();
}
