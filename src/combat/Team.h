#pragma once

namespace Gravik {

// The side an entity fights on.
enum class Team { Hero = 0, Monster = 1, None = 2 };

}  // namespace Gravik
