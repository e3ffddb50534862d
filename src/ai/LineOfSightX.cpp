#include "ai/LineOfSightX.h"

namespace Gravik {

bool LineOfSightX::HasLineOfSight(const engine::Vector3&, const engine::Transform&, int, float, bool, bool,
                                  const std::vector<int>*) {
    return true;
}

}  // namespace Gravik
