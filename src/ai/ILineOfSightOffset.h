#pragma once
#include "core/scene/IOffset.h"

namespace Gravik {

// The point an entity looks from, relative to its position; the registry holds at most one per
// entity.
class ILineOfSightOffset : public IOffset {};

}  // namespace Gravik
