#pragma once
#include <cstdint>

#include "core/values/Direction.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"

namespace Gravik {

// The sides a den sends its monsters out of; the four sides share Direction's values.
GRAVIK_ENUM(SpawnDirection, int32_t, (None, 0), (Down, 1), (Left, 2), (Right, 4), (Up, 8), (All, 15));

struct SpawnDirectionX {
    // One set side, uniformly, drawn over the candidates Down, Left, Right, Up; None for none.
    static SpawnDirection GetRandomSpawnDirection(SpawnDirection set);
    // The unit vector of one set side; zero for none.
    static engine::Vector2 GetRandomSpawnDirectionAsVector2(SpawnDirection set);
    static Direction ToDirection(SpawnDirection side) { return static_cast<Direction>(side); }
    // The side's grid unit vector; zero for None or a set of several sides.
    static engine::Vector2 ToVector2(SpawnDirection side);
};

}  // namespace Gravik
