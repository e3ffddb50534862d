/*
 * Turns an angle into one of four or eight directions, turns a direction into a grid step, and
 * registers both enums for reflection. ToDirection reduces the angle to less than one turn, shifts
 * it by half a sector so that each sector is centred on its direction, and switches on the sector
 * number. ToVector2Int is a fixed table over single flags. No state is kept, so the results chain:
 * 100 degrees with Four gives Up, which gives (0, 1).
 */
#include "core/values/Direction.h"

#include <cmath>

#include "core/values/FloatToInt.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(Direction, "Direction") {
    type.Values().Flags();
}

GRAVIK_REFLECT(DirectionType, "DirectionType") {
    type.Values();
}

namespace Gravik {

Direction DirectionX::ToDirection(float angle, DirectionType directionType) {
    // fmod keeps the sign of the angle, so negative angles fall below the first sector. A
    // non-finite angle gives NaN, which truncates to 0: Right.
    float a = std::fmod(angle, 360.0f);
    switch (directionType) {
        case DirectionType::Four:
            // The last half sector before a full turn gives 4, not 0, and shares the default with
            // it: 350 becomes 395 / 90, floored to 4, so Right. A boundary belongs to the next
            // direction, so exactly 45 is Up.
            switch (TruncateToInt(std::floor((a + 45.0f) / 90.0f))) {
                case 1:
                    return Direction::Up;
                case 2:
                    return Direction::Left;
                case 3:
                    return Direction::Down;
                default:
                    return Direction::Right;
            }
        case DirectionType::Eight:
            // The same scheme with half the width: 200 becomes 222.5 / 45, floored to 4, so Left.
            switch (TruncateToInt(std::floor((a + 22.5f) / 45.0f))) {
                case 1:
                    return Direction::UpRight;
                case 2:
                    return Direction::Up;
                case 3:
                    return Direction::UpLeft;
                case 4:
                    return Direction::Left;
                case 5:
                    return Direction::DownLeft;
                case 6:
                    return Direction::Down;
                case 7:
                    return Direction::DownRight;
                default:
                    return Direction::Right;
            }
    }
    // Reached only when directionType holds neither enumerator, since both inner switches return
    // in every case.
    return Direction::Right;
}

Vector2Int DirectionX::ToVector2Int(Direction direction) {
    switch (direction) {
        case Direction::Down:
            return {0, -1};
        case Direction::Left:
            return {-1, 0};
        case Direction::Right:
            return {1, 0};
        case Direction::Up:
            return {0, 1};
        case Direction::UpLeft:
            return {-1, 1};
        case Direction::UpRight:
            return {1, 1};
        case Direction::DownLeft:
            return {-1, -1};
        case Direction::DownRight:
            return {1, -1};
        default:
            return {0, 0};
    }
}

}  // namespace Gravik
