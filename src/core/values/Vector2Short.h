#pragma once
#include <cstdint>

namespace Gravik {

// A cell of the level tile data in 16 bits per axis. Built from wider integers it keeps their low
// 16 bits, so 70000 reads back as 4464.
struct Vector2Short {
    int16_t X = 0;
    int16_t Y = 0;

    constexpr Vector2Short() = default;
    constexpr Vector2Short(int x, int y) : X(static_cast<int16_t>(x)), Y(static_cast<int16_t>(y)) {}

    friend constexpr bool operator==(Vector2Short, Vector2Short) = default;
};

}  // namespace Gravik
