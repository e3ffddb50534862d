/*
 * Gives the ContainerType values their text names for reflection. Each pair is written out by
 * hand, so a new enumerator needs its own entry here to be named.
 */
#include "core/ContainerType.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(ContainerType, "ContainerType") {
    type.Values({
        {"Towers", ContainerType::Towers},
        {"Monsters", ContainerType::Monsters},
        {"Loot", ContainerType::Loot},
        {"Particles", ContainerType::Particles},
        {"Corpses", ContainerType::Corpses},
        {"VisualEffects", ContainerType::VisualEffects},
        {"Projectiles", ContainerType::Projectiles},
        {"TowerPreviews", ContainerType::TowerPreviews},
        {"GarrisonSpawnDirectionIndicators", ContainerType::GarrisonSpawnDirectionIndicators},
        {"Misc", ContainerType::Misc},
    });
}
