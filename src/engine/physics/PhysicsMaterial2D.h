#pragma once
#include "engine/assets/Asset.h"

namespace engine {

// Surface settings of contacts. Two surfaces meet with the geometric mean of their frictions and
// the larger of their bounciness.
class PhysicsMaterial2D : public DataAsset {
public:
    float friction = 0.4f;
    // 0: no bounce, 1: the speed along the normal is kept.
    float bounciness = 0.0f;
};

}  // namespace engine
