#pragma once
#include "engine/base/Vector2.h"
#include "engine/input/Player.h"

namespace Gravik {

struct PlayerX {
    // The raw value of Move_Horizontally as x and Move_Vertically as y: no smoothing, no dead zone,
    // and nothing while the gameplay maps are off.
    static engine::Vector2 GetMovementAxis(const engine::Player& player);
};

}  // namespace Gravik
