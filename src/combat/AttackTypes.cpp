#include "combat/AttackTypes.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(AttackTypes, "AttackTypes") {
    type.Flags().Values({GRAVIK_ENUM_NAMES(AttackTypes, GRAVIK_ATTACK_TYPES_LIST)});
}

GRAVIK_REFLECT(DefenseTypes, "DefenseTypes") {
    type.Flags().Values({GRAVIK_ENUM_NAMES(DefenseTypes, GRAVIK_DEFENSE_TYPES_LIST)});
}
