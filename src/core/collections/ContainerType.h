#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

// The named parent objects that run-time objects are placed under. Each value's name is also its
// container object's name, and saved objects record the value: never renumber.

GRAVIK_ENUM(ContainerType, int32_t, (Towers, 0), (Monsters, 1), (Loot, 2), (Particles, 3), (Corpses, 4),
            (VisualEffects, 5), (Projectiles, 6), (TowerPreviews, 7), (GarrisonSpawnDirectionIndicators, 8),
            (Misc, 9));

}  // namespace Gravik
