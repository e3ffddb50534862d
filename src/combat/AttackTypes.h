#pragma once
#include <cstdint>

#include "core/values/EnumList.h"

namespace Gravik {

// What a hit is, for the combat rules: flags set on a damage trigger.
#define GRAVIK_ATTACK_TYPES_LIST(X, E) \
    X(E, Default, 0)                   \
    X(E, Arrow, 1)                     \
    X(E, Electricity, 2)               \
    X(E, FloorTrap, 4)                 \
    X(E, TurretDestroyer, 8)           \
    X(E, DrillArrow, 16)               \
    X(E, Chakram, 32)                  \
    X(E, Harpoon, 64)                  \
    X(E, MinorCrit, 128)               \
    X(E, MajorCrit, 256)               \
    X(E, DontHurtHero, 512)            \
    X(E, Pickaxe, 1024)                \
    X(E, All, 0xffff)

enum class AttackTypes : int32_t { GRAVIK_ENUM_MEMBERS(GRAVIK_ATTACK_TYPES_LIST) };

// What a target is, for the combat rules: flags set on a health.
#define GRAVIK_DEFENSE_TYPES_LIST(X, E) \
    X(E, Default, 0)                    \
    X(E, Shielded, 1)                   \
    X(E, Flying, 2)                     \
    X(E, Turret, 4)                     \
    X(E, ArrowProtection, 8)            \
    X(E, Hero, 16)                      \
    X(E, Crystal, 32)                   \
    X(E, All, 0xffff)

enum class DefenseTypes : int32_t { GRAVIK_ENUM_MEMBERS(GRAVIK_DEFENSE_TYPES_LIST) };

}  // namespace Gravik
