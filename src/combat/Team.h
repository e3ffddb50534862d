#pragma once
#include "engine/base/Enum.h"

namespace Gravik {

// The side an entity fights on.
GRAVIK_ENUM(Team, int, (Hero, 0), (Monster, 1), (None, 2));

}  // namespace Gravik
