#pragma once
#include <cstdint>

namespace Gravik {

enum class Difficulty : int32_t {
    Story = 0,
    Normal = 1,
    Challenge = 2,
    Extreme = 3,
};

}  // namespace Gravik
