#include "towers/FireProjectile.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(FireProjectile, "FireProjectile") {
    type.Base<engine::Behaviour>();
}
