/*
 * Defines the difficulties, whose values also serve as options-menu row indexes.
 */
#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

GRAVIK_ENUM(Difficulty, int32_t, (Story, 0), (Normal, 1), (Challenge, 2), (Extreme, 3));

}  // namespace Gravik
