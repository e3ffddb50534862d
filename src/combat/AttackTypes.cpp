/*
 * Registers both enums as flags, so Arrow and Electricity combine as 3.
 */
#include "combat/AttackTypes.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(AttackTypes, "AttackTypes") {
    type.Flags().Values();
}

GRAVIK_REFLECT(DefenseTypes, "DefenseTypes") {
    type.Flags().Values();
}
