#pragma once
#include "engine/base/Enum.h"

namespace Gravik {

// What a hit is, for the combat rules: flags set on a damage trigger.
GRAVIK_ENUM(AttackTypes, int, (Default, 0), (Arrow, 1), (Electricity, 2), (FloorTrap, 4),
            (TurretDestroyer, 8), (DrillArrow, 16), (Chakram, 32), (Harpoon, 64), (MinorCrit, 128),
            (MajorCrit, 256), (DontHurtHero, 512), (Pickaxe, 1024), (All, 0xffff));

// What a target is, for the combat rules: flags set on a health.
GRAVIK_ENUM(DefenseTypes, int, (Default, 0), (Shielded, 1), (Flying, 2), (Turret, 4), (ArrowProtection, 8),
            (Hero, 16), (Crystal, 32), (All, 0xffff));

}  // namespace Gravik
