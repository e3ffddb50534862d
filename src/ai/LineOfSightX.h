#pragma once
#include <vector>

#include "engine/base/Vector3.h"

namespace engine {
class Transform;
}

namespace Gravik {

// Line of sight between a point and a target. Not built yet: until it is, nothing blocks a view,
// so every target counts as visible.
struct LineOfSightX {
    static bool HasLineOfSight(const engine::Vector3& origin, const engine::Transform& target,
                               int targetLayer, float width, bool fullyVisible, bool allowPivot,
                               const std::vector<int>* obstacleLayers = nullptr);
};

}  // namespace Gravik
