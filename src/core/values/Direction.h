#pragma once
#include <cstdint>

#include "core/values/EnumList.h"
#include "engine/base/VectorInt.h"

namespace Gravik {

// Compass directions as flags. The diagonals are flags of their own, not unions of two straight
// directions: a union such as Up | Left names no single direction.
#define GRAVIK_DIRECTION_LIST(X, E) \
    X(E, None, 0)                   \
    X(E, Down, 1)                   \
    X(E, Left, 2)                   \
    X(E, Right, 4)                  \
    X(E, Up, 8)                     \
    X(E, UpLeft, 16)                \
    X(E, UpRight, 32)               \
    X(E, DownLeft, 64)              \
    X(E, DownRight, 128)

enum class Direction : int32_t { GRAVIK_ENUM_MEMBERS(GRAVIK_DIRECTION_LIST) };

constexpr Direction operator|(Direction a, Direction b) {
    return static_cast<Direction>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr Direction operator&(Direction a, Direction b) {
    return static_cast<Direction>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

enum class DirectionType : int32_t { Four = 0, Eight = 1 };

struct DirectionX {
    // The direction of an angle in degrees (counter-clockwise from right), in sectors centred on
    // the directions. Callers pass angles in [0, 360); every negative angle gives Right.
    static Direction ToDirection(float angle, DirectionType directionType = DirectionType::Four);
    // The grid step of one direction; None and unions of flags give (0, 0).
    static engine::Vector2Int ToVector2Int(Direction direction);
};

}  // namespace Gravik
