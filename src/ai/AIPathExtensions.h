#pragma once

namespace engine {
class PathAgent;
}

namespace Gravik {

struct AIPathExtensions {
    // 0 when the agent may not move or its avoidance agent is locked, otherwise the length of its
    // velocity (what drives walk animations).
    static float GetSpeed(const engine::PathAgent& agent);
};

}  // namespace Gravik
