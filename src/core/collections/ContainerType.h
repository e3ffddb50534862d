#pragma once
#include <cstdint>

#include "core/values/EnumList.h"

namespace Gravik {

// The named parent objects that run-time objects are placed under. Each value's name is also its
// container object's name, and saved objects record the value: never renumber.
#define GRAVIK_CONTAINER_TYPE_LIST(X, E)      \
    X(E, Towers, 0)                           \
    X(E, Monsters, 1)                         \
    X(E, Loot, 2)                             \
    X(E, Particles, 3)                        \
    X(E, Corpses, 4)                          \
    X(E, VisualEffects, 5)                    \
    X(E, Projectiles, 6)                      \
    X(E, TowerPreviews, 7)                    \
    X(E, GarrisonSpawnDirectionIndicators, 8) \
    X(E, Misc, 9)

enum class ContainerType : int32_t { GRAVIK_ENUM_MEMBERS(GRAVIK_CONTAINER_TYPE_LIST) };

}  // namespace Gravik
