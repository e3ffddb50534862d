#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

// Kinds of destructible object; default loot tables are keyed by it and saves store the value.
GRAVIK_ENUM(DestructibleType, int32_t, (Any_DefaultLootTableUseOnly, 0), (Crate, 1), (Pot, 2), (Wheat, 3),
            (Shrub, 4), (ControlStation, 5), (SupplyWagon_NotInYet, 6), (NithingPole1, 7), (NithingPole2, 8),
            (NithingPole3, 9), (NithingPole4, 10), (DestructibleCrystal1, 11), (DestructibleCrystal2, 12),
            (DestructibleCrystal3, 13), (DestructibleCrystal4, 14), (DestructibleBones1, 15),
            (DestructibleBones2, 16), (DestructibleCoal1, 17), (DestructibleCoal2, 18),
            (DestructibleSunfellCrystal1, 19), (DestructibleSunfellCrystal2, 20));

}  // namespace Gravik
