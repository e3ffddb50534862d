#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

// Kinds of monster den; default loot tables are keyed by it.
GRAVIK_ENUM(GarrisonType, int32_t, (Any_DefaultLootTableUseOnly, 0), (SpiderDen, 1), (TrollHut, 2),
            (RatCrack, 3), (GnoblingHut, 4), (BeefairyHive, 5), (RootDen, 6));

}  // namespace Gravik
