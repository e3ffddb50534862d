#pragma once
#include <cstdint>

#include "engine/base/Enum.h"
#include "engine/base/VectorInt.h"

namespace Gravik {

// Compass directions as flags. The diagonals are flags of their own, not unions of two straight
// directions: a union such as Up | Left names no single direction.

GRAVIK_ENUM(Direction, int32_t, (None, 0), (Down, 1), (Left, 2), (Right, 4), (Up, 8), (UpLeft, 16),
            (UpRight, 32), (DownLeft, 64), (DownRight, 128));

constexpr Direction operator|(Direction a, Direction b) {
    return static_cast<Direction>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr Direction operator&(Direction a, Direction b) {
    return static_cast<Direction>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

GRAVIK_ENUM(DirectionType, int32_t, (Four, 0), (Eight, 1));

struct DirectionX {
    // The direction of an angle in degrees (counter-clockwise from right), in sectors centred on
    // the directions. Callers pass angles in [0, 360); every negative angle gives Right.
    static Direction ToDirection(float angle, DirectionType directionType = DirectionType::Four);
    // The grid step of one direction; None and unions of flags give (0, 0).
    static engine::Vector2Int ToVector2Int(Direction direction);
};

}  // namespace Gravik
