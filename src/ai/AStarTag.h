#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

// The path tag of a grid-graph node, and so of the tile that marks it.
GRAVIK_ENUM(AStarTag, int32_t, (None, 0), (Pit, 1), (Structure, 2), (Tower, 3), (Dangerous, 4),
            (VeryDangerous, 5), (ClassicTD_NonPath_Buildable, 6), (ClassicTD_NonPath_NotBuildable, 7));

// The elevation of a cell.
GRAVIK_ENUM(AStarElevation, int32_t, (Ground, 0), (Cliff, 1), (Stairs, 2));

}  // namespace Gravik
