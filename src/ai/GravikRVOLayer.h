#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

// The local-avoidance layers of the game's agents (bits of AvoidanceAgent::layer); 0 is none, which
// other agents do not steer around.
GRAVIK_ENUM(GravikRVOLayer, int32_t, (None, 0), (Hero, 4), (Tower, 8), (MeleeEnemy, 16), (RangedEnemy, 32));

}  // namespace Gravik
